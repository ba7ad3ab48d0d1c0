// The page setup of a DOCX section that leaves out its page size or margins, in part or whole:
// what the file does not say is a Letter page with one-inch margins, whatever a new document has.
#include "formats/docx_test_support.h"
#include "formats/zip/zip_stream_reader.h"
#include "model/sections/section.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace velmo::formats {
namespace {

using testing::loadDocx;
using testing::makeDocx;

TEST(DocxSectionDefaultsTest, WhatASectionLeavesOutIsALetterPageWithInchMargins)
{
    struct Case {
        const char* name;
        const char* body;
        int32_t width;
        int32_t height;
        // left, right, top, bottom, header, footer, gutter
        std::array<int32_t, 7> margins;
    };
    constexpr std::array<int32_t, 7> kInchMargins{1440, 1440, 1440, 1440, 720, 720, 0};
    const Case cases[] = {
        {"no section properties at all", R"(<w:p/>)", 12240, 15840, kInchMargins},
        {"empty section properties", R"(<w:p/><w:sectPr/>)", 12240, 15840, kInchMargins},
        {"empty section properties ending a paragraph", R"(<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p/><w:sectPr/>)", 12240, 15840,
         kInchMargins},
        {"a page width alone", R"(<w:p/><w:sectPr><w:pgSz w:w="11906"/></w:sectPr>)", 11906, 15840, kInchMargins},
        {"a page height alone", R"(<w:p/><w:sectPr><w:pgSz w:h="20160"/></w:sectPr>)", 12240, 20160, kInchMargins},
        {"a paper kind alone gives its size", R"(<w:p/><w:sectPr><w:pgSz w:code="9"/></w:sectPr>)", 11907, 16839, kInchMargins},
        {"a landscape orientation alone", R"(<w:p/><w:sectPr><w:pgSz w:orient="landscape"/></w:sectPr>)", 15840, 12240, kInchMargins},
        {"a top margin alone", R"(<w:p/><w:sectPr><w:pgMar w:top="2000"/></w:sectPr>)", 12240, 15840, {1440, 1440, 2000, 1440, 720, 720, 0}},
        {"a header offset alone", R"(<w:p/><w:sectPr><w:pgMar w:header="300"/></w:sectPr>)", 12240, 15840, {1440, 1440, 1440, 1440, 300, 720, 0}},
        {"everything given", R"(<w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1000" w:right="1100" w:bottom="1200")"
                             R"( w:left="1300" w:header="500" w:footer="600" w:gutter="100"/></w:sectPr>)",
         11906, 16838, {1300, 1100, 1000, 1200, 500, 600, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, makeDocx(c.body));
        for (int32_t index = 0; index < document.sectionCount(); ++index) {
            const model::Section& section = document.section(SectionIndex(index));
            EXPECT_EQ(section.page().width, c.width);
            EXPECT_EQ(section.page().height, c.height);
            const model::MarginsInfo& margins = section.margins();
            EXPECT_EQ((std::array<int32_t, 7>{margins.left, margins.right, margins.top, margins.bottom, margins.headerOffset,
                                              margins.footerOffset, margins.gutter}),
                      c.margins);
        }
        // Written again, the page setup is spelt out, so that it reads back the same whatever a
        // reader assumes for a section that says nothing.
        testing::expectRoundTrip(document);
        const std::vector<uint8_t> saved = testing::saveDocx(document);
        std::vector<uint8_t> written;
        ASSERT_TRUE(ZIPStreamReader(std::span<const uint8_t>(saved)).extract("word/document.xml", written));
        const std::string text(written.begin(), written.end());
        EXPECT_NE(text.find(R"(<w:pgSz w:w=")" + std::to_string(c.width) + R"(" w:h=")" + std::to_string(c.height) + '"'), std::string::npos);
        EXPECT_NE(text.find(R"(<w:pgMar w:top=")" + std::to_string(c.margins[2]) + '"'), std::string::npos);
    }
}

TEST(DocxSectionDefaultsTest, ANewDocumentKeepsItsOwnPageSetup)
{
    const model::DocumentModel fresh;
    EXPECT_EQ(fresh.section(SectionIndex(0)).margins(), model::MarginsInfo::documentDefault());

    // Read back from its own file, it keeps it too.
    model::DocumentModel copy;
    loadDocx(copy, testing::saveDocx(fresh));
    EXPECT_EQ(copy.section(SectionIndex(0)).margins(), model::MarginsInfo::documentDefault());
    EXPECT_EQ(copy.section(SectionIndex(0)).page(), fresh.section(SectionIndex(0)).page());
}

} // namespace
} // namespace velmo::formats
