#include "layout/painting/page_painter.h"

#include "core/unicode_text.h"
#include "layout/fonts/fixed_font_measurer.h"
#include "layout/layout_test_support.h"
#include "layout/painting/page_fixture.h"
#include "model/document_model.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/model_test_support.h"
#include "model/numbering/default_numbering_list_helper.h"
#include "model/sections/section_headers_footers.h"
#include "model/story/content_type.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "support/single_column_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using testing::box;
using testing::letterPage;
using testing::row;

std::string hex(model::AlphaColor color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", color);
    return text;
}

std::string rectangle(const model::Rectangle& bounds)
{
    return std::to_string(bounds.x) + "," + std::to_string(bounds.y) + " " + std::to_string(bounds.width) + "x"
        + std::to_string(bounds.height);
}

/// Writes each call down as a line; glyphs of the fixed-metrics font are their characters.
class RecordingPainter final : public ILayoutPainter {
public:
    std::vector<std::string> calls;

    void beginPage(model::Size size) override
    {
        calls.push_back("page " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    void endPage() override { calls.push_back("end"); }
    std::vector<std::string> texts;

    void drawGlyphRun(const GlyphRun& run, model::Point origin, model::AlphaColor color) override
    {
        std::string text;
        for (const uint32_t glyph : run.glyphIndices)
            text += static_cast<char>(glyph < 0x80 ? glyph : '?');
        texts.push_back(text);
        calls.push_back("text '" + text + "' at " + std::to_string(origin.x) + "," + std::to_string(origin.y) + " "
                        + hex(color));
    }
    void fillRectangle(const model::Rectangle& bounds, model::AlphaColor color) override
    {
        calls.push_back("fill " + rectangle(bounds) + " " + hex(color));
    }
    void drawLine(const model::Rectangle& bounds, model::AlphaColor color, LineStyle style) override
    {
        calls.push_back("line " + rectangle(bounds) + " " + hex(color) + " style " + std::to_string(static_cast<int>(style)));
    }
    void drawImage(const model::Rectangle& bounds, const model::OfficeImage&) override
    {
        calls.push_back("image " + rectangle(bounds));
    }
};

class PagePainterTest : public ::testing::Test {
protected:
    PagePainterTest()
    {
        document_.mainPieceTable().insertText(DocumentLogPosition(0), u"Hello world\tend");
        font_ = measurer_.fontIndex({u"", 20, false, false}); // 10 pt: 100 twips a character, 50 a space
    }

    std::vector<std::string> paint(const Page& page)
    {
        RecordingPainter painter;
        PagePainter(pieceTable(), measurer_, 1440).paint(page, painter);
        return painter.calls;
    }
    model::PieceTable& pieceTable() { return document_.mainPieceTable(); }
    /// Gives run `runIndex` the formatting `configure` sets.
    template <typename Configure>
    void format(int32_t runIndex, Configure configure)
    {
        pieceTable().run(RunIndex(runIndex)).setCharacterPropertiesIndex(model::addCharacterProperties(document_, configure));
    }

    model::DocumentModel document_;
    FixedFontMeasurer measurer_;
    int32_t font_ = 0;
};

TEST_F(PagePainterTest, TextBoxesDrawTheirCharactersOnTheBaselineAndMarksDrawNothing)
{
    Page page = letterPage();
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1440, 200, 160,
                            {box(BoxKind::Text, 0, 0, 4, 1440, 500, font_),
                             box(BoxKind::SingleSpace, 0, 5, 5, 1940, 50, font_),
                             box(BoxKind::Text, 0, 6, 10, 1990, 500, font_),
                             box(BoxKind::TabSpace, 0, 11, 11, 2490, 390, font_),
                             box(BoxKind::Text, 0, 12, 14, 2880, 300, font_),
                             box(BoxKind::FloatingObjectAnchor, 0, 14, 14, 3180, 0, font_),
                             box(BoxKind::ParagraphMark, 1, 0, 0, 3180, 100, font_)}));
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1640, 200, 160, {box(BoxKind::Text, 0, 6, 7, 1440, 200, font_),
                                                box(BoxKind::Hyphen, 0, 7, 7, 1640, 100, font_)}));
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840",
                                                    "text 'Hello' at 1440,1600 FF000000",
                                                    "text 'world' at 1990,1600 FF000000",
                                                    "text 'end' at 2880,1600 FF000000",
                                                    "text 'wo' at 1440,1800 FF000000",
                                                    "text '-' at 1640,1800 FF000000",
                                                    "end"));
}

TEST_F(PagePainterTest, RunFormattingGivesColourAndScriptOffsetAndHiddenTextIsLeftOut)
{
    pieceTable().splitTextRun(ParagraphIndex(0), RunIndex(0), 6); // "Hello " | "world\tend"
    pieceTable().splitTextRun(ParagraphIndex(0), RunIndex(1), 5); // "world" | "\tend"
    format(0, [](model::CharacterFormattingBase& f) { f.setForeColor(model::opaqueColor(200, 0, 0)); });
    format(1, [](model::CharacterFormattingBase& f) { f.setScript(model::CharacterFormattingScript::Superscript); });
    format(2, [](model::CharacterFormattingBase& f) { f.setHidden(true); });
    const int32_t scriptFont = measurer_.scriptFontIndex(font_);
    const int32_t raised = 1600 + measurer_.fontInfo(scriptFont).superscriptOffset;

    Page page = letterPage();
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1440, 200, 160,
                            {box(BoxKind::Text, 0, 0, 4, 1440, 500, font_), box(BoxKind::Text, 1, 0, 4, 1990, 300, scriptFont),
                             box(BoxKind::Text, 2, 1, 3, 2290, 300, font_)}));
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840", "text 'Hello' at 1440,1600 FFC80000",
                                                    "text 'world' at 1990," + std::to_string(raised) + " FF000000", "end"));
    EXPECT_LT(raised, 1600);
}

TEST_F(PagePainterTest, ShadingAndHighlightsComeFirstAndLinesLast)
{
    Page page = letterPage();
    page.shadings.push_back({{1440, 1440, 9360, 400}, model::opaqueColor(0xDD, 0xDD, 0xDD)});
    page.shadings.push_back({{1440, 1840, 9360, 400}, model::kEmptyColor});
    Row first = row(0, 1440, 200, 160, {box(BoxKind::Text, 0, 0, 4, 1440, 500, font_)});
    first.extendedBoxes = {
        {ExtendedBoxKind::Underline, {1440, 1640, 500, 10}, model::kEmptyColor, static_cast<uint8_t>(model::UnderlineType::Double)},
        {ExtendedBoxKind::Highlight, {1440, 1440, 500, 200}, model::opaqueColor(0xFF, 0xFF, 0), 0},
        {ExtendedBoxKind::Strikeout, {1440, 1550, 500, 10}, model::opaqueColor(0, 0, 0xFF), static_cast<uint8_t>(model::StrikeoutType::Single)},
        {ExtendedBoxKind::Underline, {1440, 1640, 500, 10}, model::kEmptyColor, static_cast<uint8_t>(model::UnderlineType::ThickSingle)},
        {ExtendedBoxKind::Bookmark, {1440, 1440, 10, 200}, model::opaqueColor(0, 0, 0), 0},
    };
    velmo::testing::singleColumn(page).rows.push_back(first);
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840",
                                                    "fill 1440,1440 9360x400 FFDDDDDD",
                                                    "fill 1440,1440 500x200 FFFFFF00",
                                                    "text 'Hello' at 1440,1600 FF000000",
                                                    "line 1440,1640 500x10 FF000000 style 1",
                                                    "line 1440,1550 500x10 FF0000FF style 0",
                                                    "line 1440,1635 500x20 FF000000 style 0",
                                                    "end"));
}

TEST_F(PagePainterTest, TableCellBackgroundsComeFirstAndBordersLastCentredOnTheCellEdges)
{
    Page page = letterPage();
    Column& column = velmo::testing::singleColumn(page);
    column.rows.push_back(row(0, 1440, 200, 160, {box(BoxKind::Text, 0, 0, 4, 1440, 500, font_)}));
    TableCellArea cell;
    cell.bounds = {1440, 1440, 2000, 400};
    cell.background = model::opaqueColor(0xEE, 0xEE, 0xEE);
    cell.top = {20, model::opaqueColor(0xFF, 0, 0), model::BorderLineStyle::Double};
    cell.left = {10, model::kEmptyColor, model::BorderLineStyle::Single};
    column.tableCells.push_back(cell);
    TableCellArea bare;
    bare.bounds = {3440, 1440, 2000, 400};
    column.tableCells.push_back(bare);
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840",
                                                    "fill 1440,1440 2000x400 FFEEEEEE",
                                                    "text 'Hello' at 1440,1600 FF000000",
                                                    "line 1440,1430 2000x20 FFFF0000 style 1",
                                                    "line 1435,1440 10x400 FF000000 style 0",
                                                    "end"))
        << "a cell without background or borders draws nothing";
}

TEST_F(PagePainterTest, ListMarkerWearsTheParagraphMarksColourAndFieldCodesShowTheirText)
{
    std::mt19937 random(1);
    model::DefaultNumberingListHelper(random).insertNumberingLists(document_, 720); // list 0 is the numbered one
    pieceTable().addNumberingListToParagraph(ParagraphIndex(0), 0, 0);
    const RunIndex mark = pieceTable().paragraph(ParagraphIndex(0)).lastRunIndex();
    format(mark.value(), [](model::CharacterFormattingBase& f) { f.setForeColor(model::opaqueColor(0, 128, 0)); });
    const std::string number = core::utf16ToUtf8(pieceTable().numberingListText(pieceTable().paragraph(ParagraphIndex(0))));
    ASSERT_FALSE(number.empty());

    Page page = letterPage();
    Row first = row(0, 1440, 200, 160, {box(BoxKind::SpecialText, 0, 12, 14, 1440, 300, font_)});
    first.numberingListBox = box(BoxKind::NumberingListWithSeparator, 0, -1, -1, 1080, 360, font_);
    velmo::testing::singleColumn(page).rows.push_back(first);
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840", "text '" + number + "' at 1080,1600 FF008000",
                                                    "text 'end' at 1440,1600 FF000000", "end"));
}

TEST_F(PagePainterTest, LeaderEndsAtTheTabStopItFills)
{
    model::TabFormattingInfo tabs;
    tabs.add({1440, model::TabAlignmentType::Right, model::TabLeaderType::None});
    tabs.add({4320, model::TabAlignmentType::Right, model::TabLeaderType::Dots});
    tabs.add({7200, model::TabAlignmentType::Left, model::TabLeaderType::Underline});
    pieceTable().paragraph(ParagraphIndex(0)).setTabsIndex(document_.cache().tabFormattingInfoCache().add(tabs));

    // The right tab at 1440 + 4320 ends 300 before its stop, where "end" begins.
    Box tab = box(BoxKind::TabSpace, 0, 11, 11, 2490, 5760 - 300 - 2490, font_);
    tab.leaderCount = tab.bounds.width / 100;
    Box noLeader = box(BoxKind::TabSpace, 0, 11, 11, 2490, 100, font_);
    // A left tab to the stop at 1440 + 7200 with an underline leader.
    Box lineLeader = box(BoxKind::TabSpace, 0, 11, 11, 8240, 400, font_);
    lineLeader.leaderCount = 4;
    Page page = letterPage();
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1440, 200, 160, {tab, box(BoxKind::Text, 0, 12, 14, 5460, 300, font_), noLeader}));
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1640, 200, 160, {lineLeader}));
    Row underlined = row(0, 1840, 200, 160, {lineLeader});
    underlined.extendedBoxes.push_back({ExtendedBoxKind::Underline, {8240, 2080, 400, 20}, model::kEmptyColor, 1});
    velmo::testing::singleColumn(page).rows.push_back(underlined);
    const std::vector<std::string> calls = paint(page);
    ASSERT_EQ(calls.size(), 6u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[1], "text '" + std::string(29, '.') + "' at 2560,1600 FF000000"); // 2970 wide, ending at 5460
    EXPECT_EQ(calls[2], "text 'end' at 5460,1600 FF000000");
    EXPECT_EQ(calls[3], "text '____' at 8240,1800 FF000000") << "underscores while no line is there";
    EXPECT_EQ(calls[4], "line 8240,2080 400x20 FF000000 style 0") << "the final pass's line alone";
}

TEST_F(PagePainterTest, BoxesPointingOutsideTheStoryDrawWhatExistsAndNeverCrash)
{
    Page page = letterPage();
    Box spanning = box(BoxKind::Text, 0, 9, 0, 1440, 300, font_);
    spanning.endPos.runIndex = RunIndex(1); // from "ld\tend" of run 0 into the paragraph mark
    Box tab = box(BoxKind::TabSpace, 0, 11, 11, 2490, 1000, font_);
    tab.leaderCount = 1'000'000'000;
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1440, 200, 160,
                            {box(BoxKind::Text, 7, 0, 3, 1440, 400, font_), box(BoxKind::Text, -1, 0, 3, 1440, 400, font_),
                             box(BoxKind::Text, 0, 12, 400, 1440, 400, font_), box(BoxKind::Text, 0, 5, 2, 1440, 400, font_),
                             box(BoxKind::InlinePicture, 0, 0, 0, 1440, 400, font_), spanning, tab}));
    velmo::testing::singleColumn(page).rows.push_back(row(42, 1640, 200, 160, {tab}));
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840", "text 'end' at 1440,1600 FF000000",
                                                    "text 'ld\tend\r' at 1440,1600 FF000000", "end"));
}

TEST(PagePainterWithFormatterTest, EveryWordTheFormatterLaysOutIsDrawnOnceOnEveryPage)
{
    testing::LayoutFixture fixture(2000, 1000); // 20 characters a row, 5 rows a page
    std::u16string words;
    std::vector<std::string> expected;
    for (int index = 0; index < 60; ++index) {
        const std::string word = "w" + std::to_string(index);
        words += (index == 0 ? u"" : u" ") + std::u16string(word.begin(), word.end());
        expected.push_back(word);
    }
    fixture.write({words, u"last"});
    expected.push_back("last");
    const DocumentLayout laidOut = fixture.layOut();
    ASSERT_GT(laidOut.pages.size(), 2u);

    RecordingPainter painter;
    const PagePainter pagePainter(fixture.story(), fixture.measurer(), laidOut.unitsPerInch);
    for (const Page& page : laidOut.pages)
        pagePainter.paint(page, painter);
    EXPECT_EQ(painter.texts, expected);
    EXPECT_EQ(std::count_if(painter.calls.begin(), painter.calls.end(), [](const std::string& call) { return call.starts_with("page "); }),
              static_cast<std::ptrdiff_t>(laidOut.pages.size()));
}

TEST_F(PagePainterTest, HeaderAndFooterDrawFromTheirOwnStoryAndLineNumbersBesideTheRows)
{
    model::SectionHeadersFooters headers(document_, SectionIndex(0), model::ContentTypeKind::Header);
    model::PieceTable& header = headers.add(model::HeaderFooterType::Odd).pieceTable();
    header.insertText(DocumentLogPosition(0), u"Top");
    Page page = letterPage();
    HeaderFooterArea& area = page.header.emplace();
    area.pieceTable = &header;
    area.area.columns.emplace_back().rows.push_back(row(0, 720, 200, 160, {box(BoxKind::Text, 0, 0, 2, 1440, 300, font_)}));
    velmo::testing::singleColumn(page).rows.push_back(row(0, 1440, 200, 160, {box(BoxKind::Text, 0, 0, 4, 1440, 500, font_)}));
    page.lineNumbers.push_back({{980, 1440, 100, 200}, 1600, 7, font_});
    EXPECT_THAT(paint(page), ::testing::ElementsAre("page 12240x15840", "text 'Top' at 1440,880 FF000000",
                                                    "text 'Hello' at 1440,1600 FF000000", "text '7' at 980,1600 FF000000", "end"));
}

} // namespace
} // namespace velmo::layout
