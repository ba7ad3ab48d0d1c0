/*
 * Checks how the page controller fills pages: column geometry, page ordinals, section start types,
 * column flow, keep and widow rules, spacing and page breaks, hidden text, note numbering and
 * incremental re-layout. pageTexts flattens each page into a string that the tests compare whole,
 * and the fixture's columns of 2000 by 1000 hold five 200-high rows of 20 characters.
 * PageControllerTest keeps the last layout in layout_, so tests call pages() first and then read
 * geometry from that layout.
 */
#include "layout/pages/page_controller.h"

#include "layout/layout_test_support.h"
#include "layout/pages/document_formatter.h"
#include "layout/pages/document_layout_dump.h"
#include "layout/pages/page_ordinal.h"
#include "layout/pages/section_page_geometry.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/document_model.h"
#include "model/sections/section.h"
#include "model/styles/property_modifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;

/// Each page's rows as text, "|" between rows and "#" between columns and areas.
std::vector<std::string> pageTexts(const DocumentLayout& layout, const model::PieceTable& story)
{
    // Areas and columns are joined by '#' and rows by '|'; control characters such as a break mark
    // become '~' so the expected strings stay printable.
    std::vector<std::string> pages;
    for (const Page& page : layout.pages) {
        std::string text;
        for (const PageArea& area : page.areas) {
            for (const Column& column : area.columns) {
                if (!text.empty())
                    text += '#';
                for (const Row& row : column.rows) {
                    // No '|' directly after '#' or at the start, so a new column or area begins
                    // with its first row's text.
                    if (!text.empty() && text.back() != '#')
                        text += '|';
                    for (char16_t c : rowText(story, row))
                        text += c < 0x20 ? '~' : static_cast<char>(c);
                }
            }
        }
        pages.push_back(text);
    }
    return pages;
}

/// Rows of 200 units, five to a column: 2000 wide (20 characters), 1000 high.
class PageControllerTest : public ::testing::Test {
protected:
    PageControllerTest() : fixture_(2000, 1000) {}

    void paragraph(int32_t index, std::function<void(model::ParagraphProperties&)> change)
    {
        fixture_.formatParagraphs(index, index, std::move(change));
    }
    std::vector<std::string> pages()
    {
        layout_ = fixture_.layOut();
        return pageTexts(layout_, fixture_.story());
    }
    model::Section& section(int32_t index) { return fixture_.document().section(SectionIndex(index)); }
    /// Ends the first section after paragraph `last` and gives the second one `start`.
    void splitSection(int32_t last, model::SectionStartType start)
    {
        // The section break goes at the end of paragraph `last`, so paragraphs up to `last` stay
        // in section 0 and the rest form section 1.
        fixture_.document().insertSection(fixture_.story().paragraph(ParagraphIndex(last)).endLogPosition());
        section(1).changeGeneralSettings([&](model::GeneralSectionInfo& info) { info.startType = start; });
    }

    LayoutFixture fixture_;
    DocumentLayout layout_;
};

TEST(ColumnBoundsTest, ColumnsShareTheAreaAndEveryColumnKeepsAUnit)
{
    const auto converter = model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    struct Case {
        const char* name;
        int32_t count;
        int32_t space;
        std::vector<int32_t> lefts;
        std::vector<int32_t> widths;
    };
    // Equal thirds of 1000 are 333 with 1 left over, which goes to the first column: widths 334,
    // 333, 333 at 100, 434, 767. Two columns with space 100 get (1000 - 100) / 2 = 450 each, the
    // second at 650. Four columns with space 5000 keep width 1 and shrink each space to (1000 - 4)
    // / 3 = 332, so lefts step by 333.
    const Case cases[] = {
        {"equal thirds, the remainder to the first", 3, 0, {100, 434, 767}, {334, 333, 333}},
        {"spaces between", 2, 100, {100, 650}, {450, 450}},
        {"a count below one is one column", 0, 100, {100}, {1000}},
        {"spaces wider than the area shrink", 4, 5000, {100, 433, 766, 1099}, {1, 1, 1, 1}},
    };
    const model::Rectangle area{100, 50, 1000, 400};
    for (const Case& c : cases) {
        model::ColumnsInfo columns;
        columns.columnCount = c.count;
        columns.space = c.space;
        const std::vector<model::Rectangle> bounds = calculateColumnBounds(columns, area, *converter);
        ASSERT_EQ(bounds.size(), c.lefts.size()) << c.name;
        for (size_t index = 0; index < bounds.size(); ++index) {
            EXPECT_EQ(bounds[index].x, c.lefts[index]) << c.name;
            EXPECT_EQ(bounds[index].width, c.widths[index]) << c.name;
            EXPECT_EQ(bounds[index].y, 50) << c.name;
            EXPECT_EQ(bounds[index].height, 400) << c.name;
        }
    }
    model::ColumnsInfo individual;
    individual.equalWidthColumns = false;
    // Columns of unequal width use their own entries: the first is 300 wide with space 100, so the
    // second starts at 100 + 300 + 100 = 500 and is 500 wide.
    individual.columns = {{300, 100}, {500, 0}};
    const std::vector<model::Rectangle> bounds = calculateColumnBounds(individual, area, *converter);
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[1].x, 500) << "after the first column's width and space";
    EXPECT_EQ(bounds[1].width, 500);
}

TEST(PageOrdinalTest, OddAndEvenStartsSkipANumberAndRestartsBeginAgain)
{
    struct Case {
        const char* name;
        PageOrdinal previous;
        bool firstOfSection;
        model::SectionStartType start;
        int32_t firstPageNumber; // -1: numbering continues
        PageOrdinal expected;
    };
    using Start = model::SectionStartType;
    // An odd start after odd page 3 skips page 4 and lands on 5, adding one skipped page. An even
    // start after 2 goes to 4 and raises the skipped count from 1 to 2. A restart at 10 with an
    // odd start moves to 11 and counts one skip.
    const Case cases[] = {
        {"the first page", {0, 0}, true, Start::NextPage, -1, {1, 0}},
        {"a page within a section", {4, 1}, false, Start::OddPage, -1, {5, 1}},
        {"odd start after an odd page skips one", {3, 0}, true, Start::OddPage, -1, {5, 1}},
        {"odd start after an even page", {2, 0}, true, Start::OddPage, -1, {3, 0}},
        {"even start after an even page skips one", {2, 1}, true, Start::EvenPage, -1, {4, 2}},
        {"restart at the section's number", {7, 0}, true, Start::NextPage, 1, {1, 0}},
        {"a restart at an even number on an odd start", {7, 0}, true, Start::OddPage, 10, {11, 1}},
    };
    for (const Case& c : cases) {
        model::PageNumberingInfo numbering;
        // A first page number of -1 in the table means numbering continues; any other value turns
        // continuation off and restarts at that number.
        if (c.firstPageNumber >= 0) {
            numbering.continueNumbering = false;
            numbering.firstPageNumber = c.firstPageNumber;
        }
        const PageOrdinal ordinal = calculatePageOrdinal(c.previous, c.firstOfSection, numbering, c.start);
        EXPECT_EQ(ordinal.ordinal, c.expected.ordinal) << c.name;
        EXPECT_EQ(ordinal.skippedPages, c.expected.skippedPages) << c.name;
    }
}

// NextPage puts section 1 on a new page, Continuous puts it in a second area on the same page, and
// Column with the same column count moves it to the next column of the same area.
TEST_F(PageControllerTest, SectionsStartPagesAreasOrColumnsByTheirStartType)
{
    fixture_.write({u"one", u"two", u"three"});
    splitSection(0, model::SectionStartType::NextPage);
    EXPECT_EQ(pages(), (std::vector<std::string>{"one", "two|three"}));

    // The second area's top is one row (200) below the first area's first row, because section 0
    // has only one row above it.
    section(1).changeGeneralSettings([](model::GeneralSectionInfo& info) { info.startType = model::SectionStartType::Continuous; });
    EXPECT_EQ(pages(), (std::vector<std::string>{"one#two|three"}));
    ASSERT_EQ(layout_.pages[0].areas.size(), 2u);
    EXPECT_EQ(layout_.pages[0].areas[1].bounds.y, layout_.pages[0].areas[0].columns[0].rows[0].bounds.y + 200)
        << "a continuous section begins under the content above it";

    // A column start with as many columns goes on in the next column.
    const auto twoColumns = [](model::ColumnsInfo& columns) {
        columns.columnCount = 2;
        columns.space = 0;
    };
    section(0).changeColumns(twoColumns);
    section(1).changeColumns(twoColumns);
    section(1).changeGeneralSettings([](model::GeneralSectionInfo& info) { info.startType = model::SectionStartType::Column; });
    EXPECT_EQ(pages(), (std::vector<std::string>{"one#two|three"}));
    ASSERT_EQ(layout_.pages[0].areas.size(), 1u);
    EXPECT_EQ(layout_.pages[0].areas[0].columns[1].rows[0].bounds.x, 1000 + 1000) << "the second column's left";
}

// After page 1 an odd start would fall on page 2, so ordinal 3 is used, one page is counted as
// skipped, and pageCount includes the blank page.
TEST_F(PageControllerTest, AnOddPageStartAfterAnOddPageCountsASkippedPage)
{
    fixture_.write({u"one", u"two"});
    splitSection(0, model::SectionStartType::OddPage);
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_EQ(layout_.pages[1].pageOrdinal, 3);
    EXPECT_EQ(layout_.pages[1].numSkippedPages, 1);
    EXPECT_EQ(layout_.pageCount, 3) << "the blank page counts";
}

// The break character after "a" shows as '~' in column 1; the rest wraps at the second column's
// width of 1000, not the page's 2000.
TEST_F(PageControllerTest, AColumnBreakGoesOnInTheNextColumnAtItsOwnWidth)
{
    section(0).changeColumns([](model::ColumnsInfo& columns) {
        columns.columnCount = 2;
        columns.space = 0;
    });
    fixture_.write({u"a\x000E" u"bb cc dd ee ff gg"});
    EXPECT_EQ(pages(), (std::vector<std::string>{"a~#bb cc dd ee |ff gg"})) << "four words fill a row of the second column";
}

// Eleven rows in two columns of five put a to e and f to j on page 1 and k on page 2; f sits at
// the second column's left 2000 and at the top margin 1000.
TEST_F(PageControllerTest, RowsFlowThroughColumnsThenPages)
{
    section(0).changeColumns([](model::ColumnsInfo& columns) {
        columns.columnCount = 2;
        columns.space = 0;
    });
    fixture_.write({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"});
    EXPECT_EQ(pages(), (std::vector<std::string>{"a|b|c|d|e#f|g|h|i|j", "k"}));
    const Row& f = layout_.pages[0].areas[0].columns[1].rows[0];
    EXPECT_EQ(f.bounds.x, 2000);
    EXPECT_EQ(f.bounds.width, 1000) << "a row takes its own column's width";
    EXPECT_EQ(f.bounds.y, 1000);
}

/// 20 characters to a row: each "xxxx " five characters.
constexpr std::u16string_view kTwoRows = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh";
constexpr std::u16string_view kThreeRows = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
constexpr std::u16string_view kFiveRows =
    u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt";

void keepWithNext(LayoutFixture& f, int32_t index)
{
    f.formatParagraphs(index, index, [](model::ParagraphProperties& p) { p.setKeepWithNext(true); });
}
void keepLinesTogether(LayoutFixture& f, int32_t index)
{
    f.formatParagraphs(index, index, [](model::ParagraphProperties& p) { p.setKeepLinesTogether(true); });
}
void widowControl(LayoutFixture& f, int32_t index)
{
    f.formatParagraphs(index, index, [](model::ParagraphProperties& p) { p.setWidowOrphanControl(true); });
}

struct KeepCase {
    const char* name;
    std::function<void(LayoutFixture&)> build;
    std::vector<std::string> expected;
};

// Each case builds the story on a fresh 2000 by 1000 fixture and expects the page texts, five rows
// to a page. Cases use three or four one-row paragraphs first so the keep rule decides whether the
// next paragraph splits.
const KeepCase kKeepCases[] = {
    {"without_rules_rows_break_where_the_page_ends",
     [](LayoutFixture& f) {
         f.write({u"1", u"2", u"3", kThreeRows});
         f.formatParagraphs(3, 3, [](model::ParagraphProperties& p) { p.setWidowOrphanControl(false); });
     },
     {"1|2|3|aaaa bbbb cccc dddd |eeee ffff gggg hhhh ", "iiii jjjj kkkk llll"}},
    {"keep_lines_together_moves_the_paragraph_whole",
     [](LayoutFixture& f) {
         f.write({u"1", u"2", u"3", kThreeRows});
         keepLinesTogether(f, 3);
     },
     {"1|2|3", "aaaa bbbb cccc dddd |eeee ffff gggg hhhh |iiii jjjj kkkk llll"}},
    {"no_single_first_row_at_a_page_end",
     [](LayoutFixture& f) {
         // Four rows leave one free row, and widow control will not leave the paragraph's first
         // row alone there, so both rows move on.
         f.write({u"1", u"2", u"3", u"4", kTwoRows});
         widowControl(f, 4);
     },
     {"1|2|3|4", "aaaa bbbb cccc dddd |eeee ffff gggg hhhh"}},
    {"no_single_last_row_at_a_page_top",
     [](LayoutFixture& f) {
         f.write({kFiveRows, u""});
         // Adding " uuuu" makes 21 words, six rows; a single last row on page 2 is not allowed, so
         // page 1 keeps four rows and two go on, followed by the empty paragraph.
         f.story().insertText(f.story().paragraph(ParagraphIndex(0)).endLogPosition(), u" uuuu");
         widowControl(f, 0);
     },
     {"aaaa bbbb cccc dddd |eeee ffff gggg hhhh |iiii jjjj kkkk llll |mmmm nnnn oooo pppp ", "qqqq rrrr ssss tttt |uuuu|"}},
    {"a_widow_of_a_three_row_paragraph_takes_it_whole",
     [](LayoutFixture& f) {
         // Two rows would fit after three, leaving one alone on page 2; pulling one back would
         // leave a single first row on page 1, so the whole paragraph moves.
         f.write({u"1", u"2", u"3", kThreeRows});
         widowControl(f, 3);
     },
     {"1|2|3", "aaaa bbbb cccc dddd |eeee ffff gggg hhhh |iiii jjjj kkkk llll"}},
    {"keep_with_next_takes_the_heading_along",
     [](LayoutFixture& f) {
         // The heading and the kept-together two-row paragraph need three rows but only two
         // remain, so the heading moves with it.
         f.write({u"1", u"2", u"3", u"heading", kTwoRows});
         keepWithNext(f, 3);
         keepLinesTogether(f, 4);
     },
     {"1|2|3", "heading|aaaa bbbb cccc dddd |eeee ffff gggg hhhh"}},
    {"a_keep_together_paragraph_longer_than_a_page_breaks_after_moving_once",
     [](LayoutFixture& f) {
         // The kept-together paragraph moves once to a fresh page and is laid out there whole,
         // without moving again.
         f.write({u"1", u"2", kFiveRows});
         keepLinesTogether(f, 2);
     },
     {"1|2", "aaaa bbbb cccc dddd |eeee ffff gggg hhhh |iiii jjjj kkkk llll |mmmm nnnn oooo pppp |qqqq rrrr ssss tttt"}},
};

class KeepRulesTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepRulesTest, RowsThatMustStayTogetherMoveToTheNextPage)
{
    LayoutFixture fixture(2000, 1000);
    GetParam().build(fixture);
    EXPECT_EQ(pageTexts(fixture.layOut(), fixture.story()), GetParam().expected);
}

// Case names are used as test names, which must be identifiers, hence the underscores in
// kKeepCases.
INSTANTIATE_TEST_SUITE_P(Cases, KeepRulesTest, ::testing::ValuesIn(kKeepCases),
                         [](const ::testing::TestParamInfo<KeepCase>& keepCase) { return std::string(keepCase.param.name); });

// Page 1 is full after five rows; at the top of page 2 the 300 spacing before is dropped, so the
// row starts at 1000 and stays 200 high.
TEST_F(PageControllerTest, SpacingBeforeIsDroppedAtAColumnTopAfterAMove)
{
    fixture_.write({u"1", u"2", u"3", u"4", u"5", u"spaced"});
    paragraph(5, [](model::ParagraphProperties& p) { p.setSpacingBefore(300); });
    EXPECT_EQ(pages(), (std::vector<std::string>{"1|2|3|4|5", "spaced"}));
    const Row& moved = layout_.pages[1].areas[0].columns[0].rows[0];
    EXPECT_EQ(moved.bounds.y, 1000);
    EXPECT_EQ(moved.bounds.height, 200);
    EXPECT_EQ(moved.spaceBefore, 0);
}

// Paragraph 5 already starts page 2 because page 1 is full, so its page break adds no empty page;
// on the first paragraph there is nothing before it to break from.
TEST_F(PageControllerTest, APageBreakBeforeAtAPageTopAddsNoPage)
{
    fixture_.write({u"1", u"2", u"3", u"4", u"5", u"top", u"more"});
    paragraph(5, [](model::ParagraphProperties& p) { p.setPageBreakBefore(true); });
    paragraph(6, [](model::ParagraphProperties& p) { p.setPageBreakBefore(true); });
    EXPECT_EQ(pages(), (std::vector<std::string>{"1|2|3|4|5", "top", "more"}));
    paragraph(0, [](model::ParagraphProperties& p) { p.setPageBreakBefore(true); });
    EXPECT_EQ(pages().front(), "1|2|3|4|5") << "nothing before the first paragraph";
}

// Hiding a paragraph with its mark removes its row; hiding only its text leaves the mark, which
// still gives an empty row, so the result is "1||2".
TEST_F(PageControllerTest, AParagraphHiddenWholeTakesNoRowAndHiddenTextAloneKeepsItsMark)
{
    fixture_.write({u"1", u"gone", u"text", u"2"});
    model::PieceTable& story = fixture_.story();
    const auto hide = [&](int32_t index, bool withMark) {
        const model::Paragraph& paragraph = story.paragraph(ParagraphIndex(index));
        const int32_t length = paragraph.length() - (withMark ? 0 : 1);
        story.applyCharacterFormatting(paragraph.logPosition(), length, model::hiddenModifier(true));
    };
    hide(1, true);
    hide(2, false);
    EXPECT_EQ(pages(), (std::vector<std::string>{"1||2"}));
}

TEST_F(PageControllerTest, NoteReferencesCountInStoryOrderAndRestartWhereTheirSectionSays)
{
    fixture_.write({u"a b", u"c", u"d"});
    model::DocumentModel& document = fixture_.document();
    model::PieceTable& story = fixture_.story();
    // Offsets count from the paragraph's start, so offset 1 in "a b" falls after "a" and offset 3
    // after "b".
    const auto note = [&](int32_t paragraph, int32_t offset, model::RunKind kind) {
        model::InputPosition position =
            story.createInputPosition(DocumentLogPosition(story.paragraph(ParagraphIndex(paragraph)).logPosition().value() + offset));
        document.insertNote(position, kind);
    };
    note(0, 3, model::RunKind::FootNote);
    note(0, 1, model::RunKind::FootNote); // made second, stands first
    note(1, 1, model::RunKind::EndNote);
    note(2, 1, model::RunKind::FootNote);
    splitSection(1, model::SectionStartType::Continuous);
    // References are numbered by position in the story, not by creation order, so the later-made
    // note after "a" is 1; the endnote has its own count shown as "i", and the footnote in section
    // 1 continues at 3.
    EXPECT_EQ(pages(), (std::vector<std::string>{"a1 b2|ci#d3"}));

    // With section 1 restarting at 5 in upper letters, its footnote turns from 3 to "E" while
    // section 0's numbers stay as they were.
    section(1).changeFootNote([](model::FootNoteInfo& notes) {
        notes.numberingRestartType = model::LineNumberingRestart::NewSection;
        notes.startingNumber = 5;
        notes.numberingFormat = model::NumberingFormat::UpperLetter;
    });
    EXPECT_EQ(pages(), (std::vector<std::string>{"a1 b2|ci#dE"}));
}

TEST_F(PageControllerTest, NoteNumbersStartAgainOnEveryPageWhenTheSectionSaysSo)
{
    fixture_.write({u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
    model::DocumentModel& document = fixture_.document();
    model::PieceTable& story = fixture_.story();
    // Notes go in from the last paragraph backwards, so each insertion leaves the end positions of
    // the earlier paragraphs unchanged.
    for (const int32_t paragraph : {6, 4, 0}) {
        model::InputPosition position = story.createInputPosition(story.paragraph(ParagraphIndex(paragraph)).endLogPosition());
        document.insertNote(position, model::RunKind::FootNote);
    }
    section(0).changeFootNote([](model::FootNoteInfo& notes) { notes.numberingRestartType = model::LineNumberingRestart::NewPage; });
    // Page 1 numbers its notes 1 and 2; page 2 starts again at 1 for the note after "g".
    EXPECT_EQ(pages(), (std::vector<std::string>{"a1|b|c|d|e2", "f|g1"}));
}

TEST_F(PageControllerTest, ResettingFromAnEditedParagraphGivesTheLayoutFromScratch)
{
    fixture_.write({u"1", u"2", u"3", u"4", u"5", u"6", u"aaaa bbbb cccc dddd eeee", u"8", u"9", u"10", u"11", u"12"});
    // Paragraphs 7 and 8 keep with the next and 9 has widow control, so when paragraph 6 grows the
    // chain 7 to 9 must move as one block.
    paragraph(7, [](model::ParagraphProperties& p) { p.setKeepWithNext(true); });
    paragraph(8, [](model::ParagraphProperties& p) { p.setKeepWithNext(true); });
    paragraph(9, [](model::ParagraphProperties& p) { p.setWidowOrphanControl(true); });
    DocumentFormatter incremental(fixture_.document(), fixture_.measurer());
    incremental.format();

    // The sixth paragraph grows by a row: the headings after it move on together.
    model::PieceTable& story = fixture_.story();
    story.insertText(story.paragraph(ParagraphIndex(6)).endLogPosition(), u" ffff gggg hhhh iiii jjjj");
    // Only paragraph 6's cached boxes are invalidated; the text is added at its end, so later
    // paragraphs keep their cached boxes.
    incremental.boxCache().invalidate(ParagraphIndex(6));
    // resetFrom may restart at an earlier paragraph than the edited one, so only an upper bound of
    // 6 is checked.
    EXPECT_LE(incremental.resetFrom(ParagraphIndex(6)).value(), 6);
    while (incremental.formatNextRow()) {
    }
    DocumentFormatter scratch(fixture_.document(), fixture_.measurer());
    // Comparing JSON dumps checks every row's geometry and text, so the incremental result must
    // equal a layout built from scratch.
    EXPECT_EQ(dumpLayoutJson(incremental.layout(), story), dumpLayoutJson(scratch.format(), story));
    EXPECT_EQ(pageTexts(incremental.layout(), story).size(), 3u) << "the headings moved on with the paragraph after them";
}

} // namespace
} // namespace velmo::layout
