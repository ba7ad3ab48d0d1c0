// Range permission marks of story content.
#include "core/unicode_text.h"
#include "formats/docx/open_xml_importer.h"
#include "formats/docx/open_xml_permission_groups.h"
#include "formats/story_builder.h"

#include <utility>

namespace velmo::formats {

namespace {

/// The model's name of a group a file names: one of the predefined groups, else the text as is.
std::u16string groupName(std::string_view value)
{
    for (const OpenXmlPermissionGroup& group : kOpenXmlPermissionGroups) {
        if (value == group.fileValue)
            return std::u16string(group.modelName);
    }
    return core::utf8ToUtf16(value);
}

} // namespace

bool OpenXmlImporter::readRangePermissionMark(XmlReader& reader, StoryBuilder& story)
{
    const std::string_view name = reader.localName();
    const bool isStart = name == "permStart";
    if (!isStart && name != "permEnd")
        return false;
    // Both marks need an id to be matched; the user and group come with the start.
    if (const std::optional<std::string_view> id = OpenXmlAttributes::text(reader, "id")) {
        if (isStart) {
            model::RangePermissionInfo info;
            info.userName = core::utf8ToUtf16(trimBlanks(OpenXmlAttributes::text(reader, "ed").value_or("")));
            info.group = groupName(trimBlanks(OpenXmlAttributes::text(reader, "edGrp").value_or("")));
            story.rangePermissions().start(trimBlanks(*id), std::move(info), story.currentLogPosition());
        } else {
            story.rangePermissions().end(trimBlanks(*id), story.currentLogPosition());
        }
    }
    reader.skipSubtree();
    return true;
}

} // namespace velmo::formats
