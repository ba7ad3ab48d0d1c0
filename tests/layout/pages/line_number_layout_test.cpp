/*
 * Checks line numbering: numberLines sets section 0's restart mode, step, start and distance,
 * writeLines makes one-row paragraphs, and shown() renders each page's numbers as text. The
 * fixture holds ten rows per page, so fifteen lines give pages of ten and five. The tests cover
 * restarts and steps, rows moved by a keep rule, where number boxes sit beside their rows, and
 * paragraphs that suppress numbering.
 */
#include "layout/pages/line_number_layout.h"

#include "layout/layout_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using model::LineNumberingRestart;

/// Line numbering of the first section.
void numberLines(testing::LayoutFixture& fixture, LineNumberingRestart restart, int32_t step, int32_t start = 1, int32_t distance = 0)
{
    // Distance 0, the default here, makes the layout use its own gap;
    // BoxesEndTheDistanceLeftOfTheColumnBesideTheirRow expects 360.
    fixture.document().section(SectionIndex(0)).changeLineNumbering([&](model::LineNumberingInfo& numbering) {
        numbering.numberingRestartType = restart;
        numbering.step = step;
        numbering.startingLineNumber = start;
        numbering.distance = distance;
    });
}

/// `count` one-line paragraphs "ab".
void writeLines(testing::LayoutFixture& fixture, int count)
{
    // Each paragraph reads "ab", which is short enough to stay on one row.
    model::PieceTable& story = fixture.story();
    for (int index = 0; index < count; ++index) {
        if (index > 0)
            story.insertParagraph(story.documentEndLogPosition());
        story.insertText(story.documentEndLogPosition(), u"ab");
    }
    // Called with no new lines once the paragraphs above are in place, so the story's existing
    // text is what gets laid out.
    testing::LayoutFixture::write(story, {});
}

/// The numbers each page shows, as "1 2 | 1 ".
std::string shown(const DocumentLayout& layout)
{
    std::string out;
    // A "| " separator goes before every page but the first; a page that shows no numbers
    // therefore adds only the separator, as the "off" case expects.
    for (const Page& page : layout.pages) {
        if (&page != &layout.pages.front())
            out += "| ";
        // lineNumbers holds only the boxes the step lets through, so the counted numbers of hidden
        // rows never appear.
        for (const LineNumberBox& box : page.lineNumbers)
            out += std::to_string(box.number) + " ";
    }
    return out;
}

// With step 3 from 5 per page, page 1's rows count 5 to 14 and show 6, 9 and 12; page 2 restarts
// at 5 and shows 6 and 9. Per section, every fifth gives 5 and 10, then 15 on page 2. Step 0 shows
// nothing.
TEST(LineNumberLayoutTest, NumbersRestartAndShowAsTheSectionSays)
{
    struct Case {
        const char* name;
        LineNumberingRestart restart;
        int32_t step;
        int32_t start;
        std::string expected;
    };
    // Fifteen rows on pages of ten.
    const Case cases[] = {
        {"per page", LineNumberingRestart::NewPage, 1, 1, "1 2 3 4 5 6 7 8 9 10 | 1 2 3 4 5 "},
        {"continuous", LineNumberingRestart::Continuous, 1, 1, "1 2 3 4 5 6 7 8 9 10 | 11 12 13 14 15 "},
        {"per page, every third from 5", LineNumberingRestart::NewPage, 3, 5, "6 9 12 | 6 9 "},
        {"per section, every fifth", LineNumberingRestart::NewSection, 5, 1, "5 10 | 15 "},
        {"off", LineNumberingRestart::NewPage, 0, 1, "| "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LayoutFixture fixture(2000, 2000);
        numberLines(fixture, c.restart, c.step, c.start);
        writeLines(fixture, 15);
        EXPECT_EQ(shown(fixture.layOut()), c.expected);
    }
}

// Nine rows plus a kept-together paragraph of three need twelve rows, more than ten, so all three
// rows go to page 2, where numbering restarts at 1.
TEST(LineNumberLayoutTest, RowsCarriedToTheNextPageAreNumberedThere)
{
    // Nine one-line paragraphs, then one of three lines kept together: all three move on.
    testing::LayoutFixture fixture(2000, 2000);
    numberLines(fixture, LineNumberingRestart::NewPage, 1);
    writeLines(fixture, 9);
    model::PieceTable& story = fixture.story();
    story.insertParagraph(story.documentEndLogPosition());
    story.insertText(story.documentEndLogPosition(), u"aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbb cccc");
    testing::LayoutFixture::write(story, {});
    fixture.formatParagraphs(9, 9, [](model::ParagraphProperties& properties) { properties.setKeepLinesTogether(true); });
    const DocumentLayout layout = fixture.layOut();
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(shown(layout), "1 2 3 4 5 6 7 8 9 | 1 2 3 ");
    EXPECT_EQ(testing::allRows(layout.pages[1]).front().lineNumber, 1);
}

// A box's right edge is the column's left at 1000 minus the distance, and distance 0 falls back to
// 360 twips, a quarter inch.
TEST(LineNumberLayoutTest, BoxesEndTheDistanceLeftOfTheColumnBesideTheirRow)
{
    struct Case {
        const char* name;
        int32_t distance; // twips
        int32_t right;
    };
    const Case cases[] = {
        {"no distance: a quarter inch", 0, 1000 - 360},
        {"own distance", 500, 1000 - 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LayoutFixture fixture(2000, 2000);
        numberLines(fixture, LineNumberingRestart::NewPage, 1, 1, c.distance);
        writeLines(fixture, 12);
        const DocumentLayout layout = fixture.layOut();
        const Page& page = layout.pages.at(0);
        const std::vector<Row> rows = testing::allRows(page);
        // Twelve lines leave ten rows on page 1, and with step 1 each row gets exactly one box.
        ASSERT_EQ(page.lineNumbers.size(), rows.size());
        const LineNumberBox& tenth = page.lineNumbers[9];
        EXPECT_EQ(tenth.bounds.x + tenth.bounds.width, c.right);
        EXPECT_EQ(tenth.bounds.width, 220); // "10" in the document's default font, 11 pt
        // The box copies its row's top, height and baseline, so the number lines up with the row's
        // text.
        EXPECT_EQ(tenth.bounds.y, rows[9].bounds.y);
        EXPECT_EQ(tenth.bounds.height, rows[9].bounds.height);
        EXPECT_EQ(tenth.baseline, rows[9].bounds.y + rows[9].baseLineOffset);
    }
}

// A suppressed paragraph's row gets lineNumber 0 and does not advance the count, so the other
// three rows show 1, 2 and 3.
TEST(LineNumberLayoutTest, SuppressedParagraphsAreNotCounted)
{
    testing::LayoutFixture fixture(2000, 2000);
    numberLines(fixture, LineNumberingRestart::NewPage, 1);
    writeLines(fixture, 4);
    fixture.formatParagraphs(1, 1, [](model::ParagraphProperties& properties) { properties.setSuppressLineNumbers(true); });
    const DocumentLayout layout = fixture.layOut();
    const std::vector<Row> rows = testing::allRows(layout.pages.at(0));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].lineNumber, 0);
    EXPECT_EQ(shown(layout), "1 2 3 ");
}

} // namespace
} // namespace velmo::layout
