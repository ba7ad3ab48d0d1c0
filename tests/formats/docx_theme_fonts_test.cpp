// Theme fonts in DOCX run properties: resolved through the package's theme part, or the usual
// office theme without one, in the text, the styles and the document defaults alike.
#include "formats/docx/open_xml_theme_fonts.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"
#include "formats/docx_test_support.h"
#include "formats/xml/xml_reader.h"
#include "formats/zip/zip_stream_reader.h"
#include "model/story/piece_table.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace velmo::formats {
namespace {

using testing::loadDocx;
using testing::makeDocx;
using testing::relationsPart;

/// A theme whose major East Asian and minor complex-script typefaces are named and whose minor
/// East Asian one is empty; the major complex-script one is not given at all.
std::string themePart(const std::string& majorLatin = "Major Latin")
{
    return R"(<?xml version="1.0"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">)"
           R"(<a:themeElements><a:clrScheme name="C"><a:dk1><a:sysClr val="windowText"/></a:dk1></a:clrScheme>)"
           R"(<a:fontScheme name="F"><a:majorFont><a:latin typeface=")" + majorLatin + R"("/><a:ea typeface="Major EA"/>)"
           R"(<a:font script="Jpan" typeface="Not A Slot"/></a:majorFont>)"
           R"(<a:minorFont><a:latin typeface="Minor Latin"/><a:ea typeface=""/><a:cs typeface="Minor CS"/></a:minorFont>)"
           R"(</a:fontScheme></a:themeElements></a:theme>)";
}

/// A package whose body is `body`, with `styles` as its styles part (when not empty) and `theme`
/// as its theme part (when not empty), related the way word processors relate them.
std::vector<uint8_t> packageWith(const std::string& body, const std::string& styles, const std::string& theme)
{
    std::map<std::string, std::string> parts;
    std::vector<std::array<std::string, 3>> relations;
    if (!styles.empty()) {
        parts["word/styles.xml"] = std::string(R"(<?xml version="1.0"?><w:styles )") + testing::kWordNamespaces + ">" + styles + "</w:styles>";
        relations.push_back({"rId1", "styles", "styles.xml"});
    }
    if (!theme.empty()) {
        parts["word/theme/theme1.xml"] = theme;
        relations.push_back({"rId2", "theme", "theme/theme1.xml"});
    }
    parts["word/_rels/document.xml.rels"] = relationsPart(relations);
    return makeDocx(body, parts);
}

std::u16string fontOfRun(const model::DocumentModel& document, int32_t paragraphIndex)
{
    const model::PieceTable& main = document.mainPieceTable();
    return main.mergedCharacterFormatting(main.paragraph(ParagraphIndex(paragraphIndex)).firstRunIndex()).fontName();
}

TEST(DocxThemeFontsTest, RunFontsResolveThemeSlots)
{
    struct Case {
        const char* name;
        bool withTheme;
        const char* fonts; // attributes of "rFonts"
        const char16_t* expected;
    };
    const Case cases[] = {
        {"minor high-ANSI is the minor Latin typeface", true, R"(w:asciiTheme="minorHAnsi")", u"Minor Latin"},
        {"major ASCII is the major Latin typeface", true, R"(w:asciiTheme="majorAscii")", u"Major Latin"},
        {"a theme font wins over the name of its slot", true, R"(w:ascii="Arial" w:asciiTheme="majorAscii")", u"Major Latin"},
        {"the ASCII slot's name wins over the high-ANSI theme font", true, R"(w:ascii="Arial" w:hAnsiTheme="majorHAnsi")", u"Arial"},
        {"the high-ANSI slot when the ASCII slot is empty", true, R"(w:hAnsi="Arial" w:hAnsiTheme="minorHAnsi")", u"Minor Latin"},
        {"East Asian theme font in the ASCII slot", true, R"(w:asciiTheme="majorEastAsia")", u"Major EA"},
        {"complex-script theme font", true, R"(w:asciiTheme="minorBidi")", u"Minor CS"},
        {"an empty typeface leaves the slot's name", true, R"(w:ascii="Arial" w:asciiTheme="minorEastAsia")", u"Arial"},
        {"a typeface the scheme does not give is none", true, R"(w:asciiTheme="majorBidi" w:hAnsi="Arial")", u"Arial"},
        {"an unknown word is no theme font", true, R"(w:asciiTheme="minorLatin" w:hAnsi="Arial")", u"Arial"},
        {"blanks around the word are allowed", true, R"(w:asciiTheme=" majorHAnsi ")", u"Major Latin"},
        {"East Asian and complex-script slots alone name no font", true, R"(w:eastAsiaTheme="majorEastAsia" w:cstheme="minorBidi")",
         u"Default"},
        {"without a theme part, the office theme's minor Latin font", false, R"(w:asciiTheme="minorHAnsi")", u"Calibri"},
        {"without a theme part, the office theme's major Latin font", false, R"(w:hAnsiTheme="majorHAnsi")", u"Calibri Light"},
        {"without a theme part, its East Asian fonts are none", false, R"(w:asciiTheme="minorEastAsia" w:hAnsi="Arial")", u"Arial"},
    };
    const std::string styles = R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Default"/></w:rPr></w:rPrDefault></w:docDefaults>)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, packageWith(std::string(R"(<w:p><w:r><w:rPr><w:rFonts )") + c.fonts + R"(/></w:rPr><w:t>x</w:t></w:r></w:p>)",
                                       styles, c.withTheme ? themePart() : ""));
        EXPECT_EQ(fontOfRun(document, 0), c.expected);
    }
}

TEST(DocxThemeFontsTest, StylesAndDocumentDefaultsResolveThemeSlots)
{
    // The document defaults give the body font, a heading style and a character style the
    // headings font; the text names none itself.
    const std::string styles =
        R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme="minorHAnsi" w:hAnsiTheme="minorHAnsi" w:ascii="Times"/>)"
        R"(</w:rPr></w:rPrDefault></w:docDefaults>)"
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
        R"(<w:rPr><w:rFonts w:asciiTheme="majorHAnsi" w:hAnsiTheme="majorHAnsi"/></w:rPr></w:style>)"
        R"(<w:style w:type="character" w:styleId="Title"><w:name w:val="Title Char"/><w:rPr><w:rFonts w:asciiTheme="majorAscii"/></w:rPr></w:style>)";
    const std::string body = R"(<w:p><w:r><w:t>body</w:t></w:r></w:p>)"
                             R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>heading</w:t></w:r></w:p>)"
                             R"(<w:p><w:r><w:rPr><w:rStyle w:val="Title"/></w:rPr><w:t>title</w:t></w:r></w:p>)";
    struct Case {
        const char* name;
        std::string theme;
        const char16_t* body;
        const char16_t* heading;
    };
    const Case cases[] = {
        {"the package's theme", themePart(), u"Minor Latin", u"Major Latin"},
        {"no theme part", "", u"Calibri", u"Calibri Light"},
        // Another root is no theme: the office theme stands in.
        {"a part that is no theme", std::string(R"(<?xml version="1.0"?><a:other xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>)"),
         u"Calibri", u"Calibri Light"},
        {"a strict theme", R"(<?xml version="1.0"?><a:theme xmlns:a="http://purl.oclc.org/ooxml/drawingml/main"><a:themeElements>)"
                           R"(<a:fontScheme><a:majorFont><a:latin typeface="Strict Major"/></a:majorFont><a:minorFont>)"
                           R"(<a:latin typeface="Strict Minor"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>)",
         u"Strict Minor", u"Strict Major"},
        // No font has such a name, and every run naming the slot would carry it: the headings
        // name no font of their own and show the body's.
        {"a typeface too long to be a font's", themePart(std::string(OpenXmlThemeFonts::kMaxTypefaceLength + 1, 'x')), u"Minor Latin",
         u"Minor Latin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, packageWith(body, styles, c.theme));
        EXPECT_EQ(fontOfRun(document, 0), c.body);
        EXPECT_EQ(fontOfRun(document, 1), c.heading);
        EXPECT_EQ(fontOfRun(document, 2), c.heading);

        // No theme part is written: the written file names the fonts themselves and reads back
        // the same without one.
        testing::expectRoundTrip(document);
        const std::vector<uint8_t> saved = testing::saveDocx(document);
        const ZIPStreamReader written{std::span<const uint8_t>(saved)};
        EXPECT_EQ(written.find("word/theme/theme1.xml"), nullptr);
        std::vector<uint8_t> stylesPart;
        ASSERT_TRUE(written.extract("word/styles.xml", stylesPart));
        const std::string stylesText(stylesPart.begin(), stylesPart.end());
        EXPECT_NE(stylesText.find(R"(w:ascii=")" + core::utf16ToUtf8(c.heading) + '"'), std::string::npos);
        EXPECT_EQ(stylesText.find("Theme"), std::string::npos);
    }
}

TEST(DocxThemeFontsTest, DamagedThemePartFailsTheLoad)
{
    // As with every part that is read, XML that is not well-formed is an error, not an absent part.
    model::DocumentModel document;
    EXPECT_THROW(loadDocx(document, packageWith(R"(<w:p/>)", "", themePart() + "<a:theme>")), core::EditorException);
    std::string nested = R"(<?xml version="1.0"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)";
    for (int32_t level = 0; level < XmlReader::kMaxDepth + 10; ++level)
        nested += "<a:themeElements>";
    model::DocumentModel tooDeep;
    EXPECT_THROW(loadDocx(tooDeep, packageWith(R"(<w:p/>)", "", nested)), core::EditorException);
}

} // namespace
} // namespace velmo::formats
