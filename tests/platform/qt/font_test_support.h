#pragma once

#include <filesystem>
#include <string>

namespace velmo::platform::testing {

/// The family the tests that draw real glyphs lay text out in.
inline constexpr char16_t kTestFamily[] = u"Liberation Sans";

/// A font file of the system for tests that read one directly; empty when none is installed.
inline std::string installedFontFile()
{
    for (const char* candidate : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (std::filesystem::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace velmo::platform::testing
