#pragma once

#include <array>
#include <string_view>

namespace velmo::formats {

/// The groups a range permission may name in a word-processing file ("edGrp") and the names
/// the model gives them. "none" names no group.
struct OpenXmlPermissionGroup {
    std::string_view fileValue;
    std::u16string_view modelName;
};

inline constexpr std::array<OpenXmlPermissionGroup, 7> kOpenXmlPermissionGroups = {{
    {"none", u""},
    {"everyone", u"Everyone"},
    {"administrators", u"Administrators"},
    {"contributors", u"Contributors"},
    {"editors", u"Editors"},
    {"owners", u"Owners"},
    {"current", u"Current"},
}};

} // namespace velmo::formats
