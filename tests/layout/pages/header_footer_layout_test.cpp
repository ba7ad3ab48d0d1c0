/*
 * Checks where headers and footers land on a page and how they push the body, using one shared
 * fixture whose section 0 has both offsets set to kOffset. Each test builds header or footer
 * stories through SectionHeadersFooters, writes body paragraphs, lays out, and compares bounds,
 * row positions, row text or dump output. The stories must be written before layOut or the
 * DocumentFormatter runs, since the expectations read them from that layout. text() and rows()
 * read only the first column of an area, and they report a missing area as "-" or an empty list.
 */
#include "layout/pages/header_footer_layout.h"

#include "core/unicode_text.h"
#include "layout/final/paragraph_final_formatter.h"
#include "layout/layout_test_support.h"
#include "model/sections/section_headers_footers.h"
#include "model/story/content_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using model::ContentTypeKind;
using model::HeaderFooterType;

/// Pages of 4000 x 4000 twips with margins of 1000 (a body 2000 high, ten rows of 200), header
/// and footer offsets of 708, so half a page is 2000.
class HeaderFooterLayoutTest : public ::testing::Test {
protected:
    // One value for both offsets, so a header starts at y 708 and a footer's last row ends at 4000
    // - 708 = 3292.
    static constexpr int32_t kOffset = 708;
    static constexpr int32_t kPageHeight = 4000;

    HeaderFooterLayoutTest()
    {
        // A column 2000 wide and 2000 high inside the 4000 page leaves margins of 1000 on every
        // side, which the expected rectangles below rely on.
        fixture_.setColumn(2000, 2000);
        // Both offsets are set together, so every expectation can be written with the single
        // constant kOffset.
        fixture_.document().section(SectionIndex(0)).changeMargins([](model::MarginsInfo& margins) {
            margins.headerOffset = margins.footerOffset = kOffset;
        });
    }

    /// Gives section 0 a header (or footer) of `type` with one line per item.
    void story(ContentTypeKind kind, HeaderFooterType type, std::initializer_list<std::u16string_view> lines, int32_t section = 0)
    {
        // The helper for Header or Footer `kind` on the given section; add(type) creates the story
        // that write then fills, one paragraph per item of `lines`.
        model::SectionHeadersFooters headers(fixture_.document(), SectionIndex(section), kind);
        testing::LayoutFixture::write(headers.add(type).pieceTable(), lines);
    }

    /// `count` one-line paragraphs of the body.
    void writeBody(int count)
    {
        // Paragraph marks go in before every item but the first, so `count` paragraphs each read
        // "line" with no empty one at the end.
        for (int index = 0; index < count; ++index) {
            if (index > 0)
                fixture_.story().insertParagraph(fixture_.story().documentEndLogPosition());
            fixture_.story().insertText(fixture_.story().documentEndLogPosition(), u"line");
        }
        testing::LayoutFixture::write(fixture_.story(), {});
    }

    /// The text of each row of a header or footer, "-" for none.
    static std::string text(const std::optional<HeaderFooterArea>& area)
    {
        // A page with no area of that kind reads as "-", which lets the case tables compare
        // missing headers as text.
        if (!area)
            return "-";
        std::string out;
        // Row text comes from the area's own piece table, not the body story, because header rows
        // index their own story; three rows give "h1/h2/h3".
        for (const Row& row : area->area.columns.front().rows)
            out += (out.empty() ? "" : "/") + core::utf16ToUtf8(rowText(*area->pieceTable, row));
        return out;
    }

    static std::vector<Row> rows(const std::optional<HeaderFooterArea>& area) { return area ? area->area.columns.front().rows : std::vector<Row>{}; }

    testing::LayoutFixture fixture_;
};

// Three header rows of 200 make it 600 high from 708, ending at 1308, past the top margin of 1000,
// so the body starts there; the footer starts at 4000 - 708 - 600 = 2692, leaving a body 1384
// high.
TEST_F(HeaderFooterLayoutTest, HeaderIsCutToItsContentAndPushesTheBodyDownFooterEndsAtItsOffset)
{
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"h1", u"h2", u"h3"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"f1", u"f2", u"f3"});
    writeBody(1);
    const DocumentLayout layout = fixture_.layOut();
    ASSERT_EQ(layout.pages.size(), 1u);
    const Page& page = layout.pages[0];
    ASSERT_TRUE(page.header && page.footer);
    EXPECT_EQ(text(page.header), "h1/h2/h3");
    EXPECT_EQ(page.header->area.bounds, (model::Rectangle{1000, kOffset, 2000, 600}));
    EXPECT_EQ(rows(page.header).front().bounds.y, kOffset);
    // Bottom-aligned: the last row ends at page height - footer offset.
    EXPECT_EQ(page.footer->area.bounds, (model::Rectangle{1000, kPageHeight - kOffset - 600, 2000, 600}));
    EXPECT_EQ(rows(page.footer).back().bounds.y + rows(page.footer).back().bounds.height, kPageHeight - kOffset);
    // The body lies between them.
    EXPECT_EQ(page.clientBounds, (model::Rectangle{1000, kOffset + 600, 2000, (kPageHeight - kOffset - 600) - (kOffset + 600)}));
    EXPECT_EQ(testing::allRows(page).front().bounds.y, kOffset + 600);
}

// A one-row header ends at 908 and a one-row footer starts at 3092, both inside the margins of
// 1000, so the body keeps its plain bounds.
TEST_F(HeaderFooterLayoutTest, SmallHeaderAndFooterLeaveTheMarginsAlone)
{
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"h"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"f"});
    writeBody(1);
    const Page page = fixture_.layOut().pages.at(0);
    EXPECT_EQ(page.clientBounds, (model::Rectangle{1000, 1000, 2000, 2000}));
    EXPECT_EQ(rows(page.footer).front().bounds.y, kPageHeight - kOffset - 200);
}

// Page 1 takes the First story when differentFirstPage is set, and even pages take Even when
// differentOddAndEven is set; otherwise Odd is used. A missing First story shows no header on page
// 1 rather than the odd one.
TEST_F(HeaderFooterLayoutTest, ThePageShowsTheFirstEvenOrOddStory)
{
    struct Case {
        const char* name;
        bool differentFirstPage;
        bool differentOddAndEven;
        bool withFirst;
        std::vector<std::string> expected; // per page
    };
    const Case cases[] = {
        {"odd everywhere", false, false, true, {"odd", "odd", "odd"}},
        {"different first page", true, false, true, {"first", "odd", "odd"}},
        {"different first page without one", true, false, false, {"-", "odd", "odd"}},
        {"odd and even", false, true, true, {"odd", "even", "odd"}},
        {"first, then even and odd", true, true, true, {"first", "even", "odd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fixture with default margins and offsets, because only the header
        // text is compared here.
        testing::LayoutFixture fixture(2000, 2000);
        fixture.document().section(SectionIndex(0)).changeGeneralSettings([&](model::GeneralSectionInfo& settings) {
            settings.differentFirstPage = c.differentFirstPage;
        });
        fixture.document().changeDocumentInfo([&](model::DocumentInfo& info) { info.differentOddAndEvenPages = c.differentOddAndEven; });
        model::SectionHeadersFooters headers(fixture.document(), SectionIndex(0), ContentTypeKind::Header);
        testing::LayoutFixture::write(headers.add(HeaderFooterType::Odd).pieceTable(), {u"odd"});
        testing::LayoutFixture::write(headers.add(HeaderFooterType::Even).pieceTable(), {u"even"});
        if (c.withFirst)
            testing::LayoutFixture::write(headers.add(HeaderFooterType::First).pieceTable(), {u"first"});
        // Three pages of ten rows.
        fixture.write({u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a", u"a",
                       u"a", u"a", u"a", u"a", u"a"});
        // Twenty-five one-row paragraphs on pages of ten rows give three pages, so each case
        // checks one first, one even and one odd page.
        const DocumentLayout layout = fixture.layOut();
        ASSERT_EQ(layout.pages.size(), 3u);
        std::vector<std::string> shown;
        for (const Page& page : layout.pages)
            shown.push_back(text(page.header));
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(HeaderFooterLayoutTest, HeaderTallerThanHalfThePageStopsThere)
{
    model::SectionHeadersFooters headers(fixture_.document(), SectionIndex(0), ContentTypeKind::Header);
    model::PieceTable& header = headers.add(HeaderFooterType::Odd).pieceTable();
    // Starting from the story's single paragraph, 29 more make 30 empty rows, far more than the
    // half-page limit lets through.
    for (int index = 1; index < 30; ++index)
        header.insertParagraph(header.documentEndLogPosition());
    testing::LayoutFixture::write(header, {});
    writeBody(3);
    const DocumentLayout layout = fixture_.layOut();
    const Page& page = layout.pages.at(0);
    // Rows of 200 from 708 while they end by 708 + 2000.
    EXPECT_EQ(rows(page.header).size(), 10u);
    EXPECT_EQ(page.header->area.bounds.y + page.header->area.bounds.height, kOffset + kPageHeight / 2);
    EXPECT_EQ(page.clientBounds.y, kOffset + kPageHeight / 2);
    EXPECT_EQ(testing::allRows(page).front().bounds.y, kOffset + kPageHeight / 2);
    // The body has room for one row per page left: three pages.
    EXPECT_EQ(layout.pages.size(), 3u);
}

TEST_F(HeaderFooterLayoutTest, BreaksInAHeaderGoOnBelow)
{
    // The two break characters in a header start no new page or column; each piece just takes the
    // next row, at y 708, 908 and 1108.
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"aa\fbb\x000E" u"cc"});
    writeBody(1);
    const DocumentLayout layout = fixture_.layOut();
    ASSERT_EQ(layout.pages.size(), 1u);
    const std::vector<Row> header = rows(layout.pages[0].header);
    ASSERT_EQ(header.size(), 3u);
    for (size_t index = 0; index < header.size(); ++index)
        EXPECT_EQ(header[index].bounds.y, kOffset + 200 * static_cast<int32_t>(index));
}

// With top and bottom margins of -1000 the body stays at y 1000 and 2000 high even though the
// three-row header reaching 1308 would push it down otherwise.
TEST_F(HeaderFooterLayoutTest, NegativeMarginsKeepTheBodyWhereItIs)
{
    fixture_.document().section(SectionIndex(0)).changeMargins([](model::MarginsInfo& margins) {
        margins.top = -1000;
        margins.bottom = -1000;
    });
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"h1", u"h2", u"h3"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"f1", u"f2", u"f3"});
    writeBody(1);
    const Page page = fixture_.layOut().pages.at(0);
    EXPECT_EQ(page.clientBounds, (model::Rectangle{1000, 1000, 2000, 2000}));
    EXPECT_EQ(testing::allRows(page).front().bounds.y, 1000);
    EXPECT_EQ(page.header->area.bounds.height, 600);
}

TEST_F(HeaderFooterLayoutTest, OffsetsBeyondThePageKeepEverythingOnIt)
{
    fixture_.document().section(SectionIndex(0)).changeMargins([](model::MarginsInfo& margins) {
        // Offsets near the int32 maximum check that placement is clamped to the page instead of
        // wrapping: the header starts at the page bottom and the footer ends at y 0.
        margins.headerOffset = margins.footerOffset = 2'000'000'000;
    });
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"h"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"f"});
    writeBody(3);
    const DocumentLayout layout = fixture_.layOut();
    ASSERT_EQ(layout.pages.size(), 3u); // a body of one line a page
    for (const Page& page : layout.pages) {
        EXPECT_EQ(page.header->area.bounds.y, kPageHeight);
        EXPECT_EQ(page.footer->area.bounds.y + page.footer->area.bounds.height, 0);
        EXPECT_GE(page.clientBounds.y, 0);
        EXPECT_LE(page.clientBounds.y + page.clientBounds.height, kPageHeight);
        // The body keeps one row of the default font, 220 high, so three lines make the three
        // pages asserted above.
        EXPECT_EQ(page.clientBounds.height, 220);
    }
}

// Twelve rows each in header and footer would more than fill the page; the header stops at half a
// page and the body still gets one row.
TEST_F(HeaderFooterLayoutTest, HeaderAndFooterTogetherLeaveTheBodyOneLine)
{
    model::SectionHeadersFooters headers(fixture_.document(), SectionIndex(0), ContentTypeKind::Header);
    model::SectionHeadersFooters footers(fixture_.document(), SectionIndex(0), ContentTypeKind::Footer);
    for (model::PieceTable* story : {&headers.add(HeaderFooterType::Odd).pieceTable(), &footers.add(HeaderFooterType::Odd).pieceTable()}) {
        for (int index = 1; index < 12; ++index)
            story->insertParagraph(story->documentEndLogPosition());
        testing::LayoutFixture::write(*story, {});
    }
    writeBody(2);
    const DocumentLayout layout = fixture_.layOut();
    ASSERT_EQ(layout.pages.size(), 2u);
    const Page& page = layout.pages[0];
    // The header stops at the half-page limit, 708 + 2000 = 2708, the same as in
    // HeaderTallerThanHalfThePageStopsThere.
    EXPECT_EQ(page.clientBounds.y, kOffset + kPageHeight / 2);
    EXPECT_EQ(page.clientBounds.height, 220); // one row of the document's default font, 11 pt
    EXPECT_EQ(testing::allRows(page).size(), 1u);
}

TEST_F(HeaderFooterLayoutTest, TheFinalPassFinishesHeaderRowsWithTheirOwnStory)
{
    model::SectionHeadersFooters headers(fixture_.document(), SectionIndex(0), ContentTypeKind::Header);
    model::PieceTable& header = headers.add(HeaderFooterType::Odd).pieceTable();
    testing::LayoutFixture::write(header, {u"mid"});
    // Length 4 covers "mid" and its paragraph mark, so the centring applies to the whole header
    // paragraph.
    header.applyParagraphFormatting(DocumentLogPosition(0), 4, model::ParagraphFormattingModifier([](model::ParagraphProperties& properties) {
        properties.setAlignment(model::ParagraphAlignment::Center);
    }));
    writeBody(1);
    // A DocumentFormatter is built by hand rather than through layOut so the final pass can be
    // hooked in before format runs.
    DocumentFormatter formatter(fixture_.document(), fixture_.measurer());
    ParagraphFinalFormatter finalPass(fixture_.story(), fixture_.measurer(), formatter.converter());
    // The final pass is built on the body story, yet the header row is still centred, so the
    // header rows must be finished with the header's own paragraph properties.
    formatter.setPageFinalPass([&](Page& page) { finalPass.formatPage(page); });
    const DocumentLayout& layout = formatter.format();
    // "mid" is 300 wide in a column of 2000 from x 1000.
    EXPECT_EQ(rows(layout.pages.at(0).header).front().boxes.front().bounds.x, 1000 + (2000 - 300) / 2);
}

TEST_F(HeaderFooterLayoutTest, TheDumpsShowHeaderAndFooterRows)
{
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"top"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"bottom"});
    writeBody(1);
    const DocumentLayout layout = fixture_.layOut();
    // The text dump prints one line per row as page, optional header or footer, y, x, height and
    // the row text; the footer's y is 4000 - 708 - 200 = 3092.
    EXPECT_EQ(dumpLayoutText(layout, fixture_.story()), "page 1 header y 708 x 1000 h 200 |top|\n"
                                                        "page 1 y 1000 x 1000 h 200 |line|\n"
                                                        "page 1 footer y 3092 x 1000 h 200 |bottom|\n");
    const std::string json = dumpLayoutJson(layout, fixture_.story());
    EXPECT_NE(json.find("\"header\":{\"x\":1000,\"y\":708,\"width\":2000,\"height\":200,\"rows\":[{\"paragraph\":0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"text\":\"bottom\""), std::string::npos) << json;
}

// Incremental reformatting starts from paragraph 12 after an edit there and must give a layout
// whose text dump matches a fresh full layout.
TEST_F(HeaderFooterLayoutTest, ReformattingFromAnEditEqualsAFullLayout)
{
    story(ContentTypeKind::Header, HeaderFooterType::Odd, {u"h1", u"h2", u"h3"});
    story(ContentTypeKind::Footer, HeaderFooterType::Odd, {u"f1", u"f2"});
    writeBody(30);
    DocumentFormatter formatter(fixture_.document(), fixture_.measurer());
    formatter.format();
    fixture_.story().insertText(fixture_.story().paragraph(ParagraphIndex(12)).logPosition(), u"longer text that wraps");
    // Inserting text shifts the runs of every later paragraph, so the whole box cache is dropped
    // rather than one paragraph's entry.
    formatter.boxCache().clear(); // the later paragraphs' runs moved
    formatter.resetFrom(ParagraphIndex(12));
    // formatNextRow returns false once the layout is complete, so the empty loop runs the
    // reformatting to the end.
    while (formatter.formatNextRow()) {
    }
    EXPECT_EQ(dumpLayoutText(formatter.layout(), fixture_.story()), dumpLayoutText(fixture_.layOut(), fixture_.story()));
}

} // namespace
} // namespace velmo::layout
