#include "layout/final/paragraph_alignment_calculator.h"

#include "final_pass_fixture.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

using model::ParagraphAlignment;

class ParagraphAlignmentTest : public FinalPassFixture {
protected:
    /// The places of the boxes of `pattern` once aligned in a row from 100 to 1100.
    std::string align(ParagraphAlignment alignment, std::string_view pattern, int32_t textOffset = 0)
    {
        Row aligned = row(0, {100, 0, 1000, 240}, boxes(pattern, RunIndex(0), font(12)));
        aligned.textOffset = textOffset;
        // Boxes as a previous alignment may have left them: the result must not depend on it.
        for (Box& each : aligned.boxes)
            each.bounds.x += 37;
        ParagraphAlignmentCalculatorBase::getAlignmentCalculator(alignment).alignRow(aligned);
        return places(aligned);
    }
};

TEST_F(ParagraphAlignmentTest, PlacesBoxesPerAlignment)
{
    struct Case {
        const char* name;
        ParagraphAlignment alignment;
        const char* boxes;
        int32_t textOffset;
        const char* expected;
    };
    const Case cases[] = {
        {"left lays from the start", ParagraphAlignment::Left, "W200 S50 W300 P100", 0, "100:200 300:50 350:300 650:100"},
        {"left honours the text offset", ParagraphAlignment::Left, "W200 P100", 50, "150:200 350:100"},
        {"right ends the last word at the edge; trailing space and mark run past it", ParagraphAlignment::Right,
         "W200 S50 W300 S50 P100", 0, "550:200 750:50 800:300 1100:50 1150:100"},
        {"right: an overflowing row is laid from the left", ParagraphAlignment::Right, "W600 S50 W600 P100", 0,
         "100:600 700:50 750:600 1350:100"},
        {"right: one word wider than the row stays at the left", ParagraphAlignment::Right, "W1500 P100", 0, "100:1500 1100:100"},
        {"right: an empty paragraph's mark at the edge", ParagraphAlignment::Right, "P100", 0, "1100:100"},
        {"centre ignores trailing space", ParagraphAlignment::Center, "W200 S50 W300 S50 P100", 0,
         "325:200 525:50 575:300 875:50 925:100"},
        {"centre counts the text offset", ParagraphAlignment::Center, "W200 S50 W300 S50 P100", 100,
         "375:200 575:50 625:300 925:50 975:100"},
        {"centre: odd room truncates", ParagraphAlignment::Center, "W201 P100", 0, "499:201 700:100"},
        {"centre: an overflowing row is laid from the left", ParagraphAlignment::Center, "W600 S50 W600 S50", 0,
         "100:600 700:50 750:600 1350:50"},
        {"justify stretches the spaces to the edge; trailing space beyond", ParagraphAlignment::Justify,
         "W200 S50 W100 S50 W100 S50", 0, "100:200 300:300 600:100 700:300 1000:100 1100:50"},
        {"justify carries remainders so the row ends exactly at the edge", ParagraphAlignment::Justify,
         "W101 S20 W100 S30 W100 S50 W100", 0, "100:101 201:119 320:100 420:180 600:100 700:300 1000:100"},
        {"justify stretches only spaces after the last tab and the word after it", ParagraphAlignment::Justify,
         "W100 T200 W100 S50 W100 S50 W100 S50", 0, "100:100 200:200 400:100 500:200 700:100 800:200 1000:100 1100:50"},
        {"justify keeps spaces before a tab", ParagraphAlignment::Justify, "W100 S50 T150 W100 S50 W100", 0,
         "100:100 200:50 250:150 400:100 500:500 1000:100"},
        {"justify: the word after the last tab ends the row: left", ParagraphAlignment::Justify, "W100 S50 T150 W100 S50", 0,
         "100:100 200:50 250:150 400:100 500:50"},
        {"justify: the last row of a paragraph stays left", ParagraphAlignment::Justify, "W200 S50 W100 P100", 0,
         "100:200 300:50 350:100 450:100"},
        {"justify: a row without spaces stays left", ParagraphAlignment::Justify, "W300 S50", 0, "100:300 400:50"},
        {"justify: a row of white space stays left", ParagraphAlignment::Justify, "S50 T100 L100", 0, "100:50 150:100 250:100"},
        {"justify: an overflowing row stays left", ParagraphAlignment::Justify, "W600 S50 W600", 0, "100:600 700:50 750:600"},
        {"justify: a row ending with a line break is stretched", ParagraphAlignment::Justify, "W200 S100 W200 L100", 0,
         "100:200 300:600 900:200 1100:100"},
        {"a page break fills the rest of the row", ParagraphAlignment::Left, "W200 B1", 0, "100:200 300:800"},
        {"a column break after right-aligned text is at least 1 wide", ParagraphAlignment::Right, "W200 B1", 0, "900:200 1100:1"},
        {"a page break after trailing space past the edge", ParagraphAlignment::Right, "W200 S50 C1", 0, "900:200 1100:50 1100:50"},
        {"a lone section mark under centre starts mid-row", ParagraphAlignment::Center, "E100", 0, "600:500"},
        {"a lone page break under right", ParagraphAlignment::Right, "B1", 0, "1100:1"},
        {"justify: a section mark ends the paragraph: left", ParagraphAlignment::Justify, "W200 S50 W100 E100", 0,
         "100:200 300:50 350:100 450:650"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(align(c.alignment, c.boxes, c.textOffset), c.expected);
    }
}

TEST_F(ParagraphAlignmentTest, AligningAgainGivesTheSameRow)
{
    Row aligned = row(0, {100, 0, 1000, 240}, boxes("W101 S20 W100 S30 W100 S50 W100", RunIndex(0), font(12)));
    const auto& justify = ParagraphAlignmentCalculatorBase::getAlignmentCalculator(ParagraphAlignment::Justify);
    justify.alignRow(aligned);
    const std::string once = places(aligned);
    justify.alignRow(aligned);
    EXPECT_EQ(places(aligned), once);
}

TEST_F(ParagraphAlignmentTest, NumberingListBoxEndsWhereTheTextBegins)
{
    for (const ParagraphAlignment alignment : {ParagraphAlignment::Left, ParagraphAlignment::Center, ParagraphAlignment::Right}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        Row listRow = row(0, {100, 0, 1000, 240}, boxes("W200 P100", RunIndex(0), font(12)));
        listRow.textOffset = 300;
        listRow.numberingListBox = box(BoxKind::NumberingListWithSeparator, 300, RunIndex(0), font(12));
        ParagraphAlignmentCalculatorBase::getAlignmentCalculator(alignment).alignRow(listRow);
        EXPECT_EQ(listRow.numberingListBox->bounds.x + listRow.numberingListBox->bounds.width, listRow.boxes.front().bounds.x);
    }
}

TEST_F(ParagraphAlignmentTest, OneSharedCalculatorPerAlignment)
{
    EXPECT_EQ(&ParagraphAlignmentCalculatorBase::getAlignmentCalculator(ParagraphAlignment::Center),
              &ParagraphAlignmentCalculatorBase::getAlignmentCalculator(ParagraphAlignment::Center));
    EXPECT_NE(&ParagraphAlignmentCalculatorBase::getAlignmentCalculator(ParagraphAlignment::Center),
              &ParagraphAlignmentCalculatorBase::getAlignmentCalculator(ParagraphAlignment::Left));
}

} // namespace
} // namespace velmo::layout
