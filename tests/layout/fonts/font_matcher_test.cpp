#include "layout/fonts/font_matcher.h"

#include "layout/fonts/font_face_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace velmo::layout {
namespace {

/// The names of the font files installed under the system's font folder.
const std::set<std::string>& installedFontFiles()
{
    static const std::set<std::string> files = [] {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fonts", error))
            names.insert(entry.path().filename().string());
        return names;
    }();
    return files;
}

std::string fileName(const FaceLocation& location) { return std::filesystem::path(location.file).filename().string(); }

TEST(FontMatcherTest, DocumentFamiliesGetTheirMetricCompatibleSubstitutes)
{
    struct Case {
        const char* name;
        std::u16string family;
        bool bold;
        bool italic;
        std::string expectedFile;
    };
    const Case cases[] = {
        {"Times New Roman", u"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
        {"any letter case, bold", u"TIMES new roman", true, false, "LiberationSerif-Bold.ttf"},
        {"Arial italic", u"Arial", false, true, "LiberationSans-Italic.ttf"},
        {"Courier New bold italic", u"Courier New", true, true, "LiberationMono-BoldItalic.ttf"},
        {"Calibri", u"Calibri", false, false, "Carlito-Regular.ttf"},
        {"Calibri italic", u"Calibri", false, true, "Carlito-Italic.ttf"},
        {"Cambria bold", u"Cambria", true, false, "Caladea-Bold.ttf"},
        {"Symbol", u"Symbol", false, false, "opens___.ttf"},
        {"Wingdings", u"Wingdings", false, false, "opens___.ttf"},
        {"an installed family as itself", u"DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {"its bold face", u"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
    };
    FontMatcher matcher;
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (installedFontFiles().count(c.expectedFile) == 0)
            continue;
        const std::optional<FaceLocation> location = matcher.match(c.family, c.bold, c.italic);
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(fileName(*location), c.expectedFile);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "none of the substitute fonts is installed";
}

TEST(FontMatcherTest, UnknownAndEmptyFamiliesStillGetAFont)
{
    FontMatcher matcher;
    const std::u16string families[] = {u"No Such Family 1234", u"", std::u16string(u"\0\uFFFF\xD800x", 4)};
    for (const std::u16string& family : families) {
        const std::optional<FaceLocation> location = matcher.match(family, false, false);
        ASSERT_TRUE(location.has_value());
        EXPECT_TRUE(std::filesystem::exists(location->file));
    }
}

TEST(FontMatcherTest, FallbackFindsAFaceThatHasTheCharacter)
{
    FontMatcher matcher;
    FontFaceRegistry registry;
    for (const char32_t character : {U'\u0627', U'\u0915', U'\U0001F600', U'\u03A9'}) {
        SCOPED_TRACE(static_cast<uint32_t>(character));
        const std::optional<FaceLocation> location = matcher.fallback(character, "Liberation Serif", false, false);
        ASSERT_TRUE(location.has_value());
        const FontFace* face = registry.face(*location);
        ASSERT_NE(face, nullptr);
        EXPECT_NE(face->glyphIndex(character), 0u);
    }
    // A private-use character of the last plane: no font has it.
    EXPECT_FALSE(matcher.fallback(U'\U0010FFFD', "Liberation Serif", false, false).has_value());
}

TEST(FontMatcherTest, SubstituteTable)
{
    EXPECT_EQ(FontMatcher::substituteFamily(u"calibri"), "Carlito");
    EXPECT_EQ(FontMatcher::substituteFamily(u"Calibri Light"), "");
    EXPECT_TRUE(FontMatcher::isSymbolFamily(u"WINGDINGS"));
    EXPECT_FALSE(FontMatcher::isSymbolFamily(u"Arial"));
}

} // namespace
} // namespace velmo::layout
