#include "layout/final/paragraph_shading_calculator.h"

#include "final_pass_fixture.h"
#include "support/single_column_page.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

constexpr model::AlphaColor kGrey = model::opaqueColor(200, 200, 200);
constexpr model::AlphaColor kRose = model::opaqueColor(255, 200, 200);

/// Five paragraphs in a column at x 1000, 6000 wide: 0 and 1 shaded alike, 2 and 4 shaded and
/// indented alike (left 200 with a hanging first line of 100, right 300), 3 plain. Each row is
/// one 12 pt word, 240 high once on its baseline.
class ParagraphShadingTest : public FinalPassFixture {
protected:
    ParagraphShadingTest()
    {
        story().insertPlainText(DocumentLogPosition(0), u"a\rb\rc\rd\re");
        for (const int32_t paragraph : {0, 1, 2, 3, 4})
            setParagraph(paragraph, [](model::ParagraphProperties& p) { p.setLineSpacingType(model::ParagraphLineSpacing::Single); });
        for (const int32_t paragraph : {0, 1})
            setParagraph(paragraph, [](model::ParagraphProperties& p) { p.setBackColor(kGrey); });
        for (const int32_t paragraph : {2, 4}) {
            setParagraph(paragraph, [](model::ParagraphProperties& p) {
                p.setBackColor(kRose);
                p.setLeftIndent(200);
                p.setFirstLineIndentType(model::ParagraphFirstLineIndent::Hanging);
                p.setFirstLineIndent(100);
                p.setRightIndent(300);
            });
        }
    }

    Row wordRow(int32_t paragraph, int32_t top)
    {
        const RunIndex run = story().paragraph(ParagraphIndex(paragraph)).firstRunIndex();
        return row(paragraph, {1000, top, 6000, 240}, {box(BoxKind::Text, 100, run, font(12))});
    }
};

TEST_F(ParagraphShadingTest, BackgroundsJoinWhenNeighboursAlign)
{
    std::vector<Row> rows{wordRow(0, 0), wordRow(0, 240), wordRow(1, 600), wordRow(2, 1000), wordRow(3, 1400), wordRow(4, 1800)};
    std::vector<ParagraphShading> shadings;
    formatter().formatColumn(rows, {1000, 0, 6000, 9000}, shadings);

    ASSERT_EQ(shadings.size(), 4u);
    EXPECT_EQ(shadings[0].bounds, (model::Rectangle{1000, 0, 6000, 600})) << "reaches down to the next paragraph's background";
    EXPECT_EQ(shadings[0].color, kGrey);
    EXPECT_EQ(shadings[1].bounds, (model::Rectangle{1000, 600, 6000, 240})) << "the next paragraph is indented otherwise";
    EXPECT_EQ(shadings[2].bounds, (model::Rectangle{1100, 1000, 5600, 240})) << "indents, less the hanging first line";
    EXPECT_EQ(shadings[2].color, kRose);
    EXPECT_EQ(shadings[3].bounds, (model::Rectangle{1100, 1800, 5600, 240})) << "a plain paragraph between: no join";
}

TEST_F(ParagraphShadingTest, ParagraphsWithoutRowsInTheColumnAreLeftOut)
{
    Page page;
    page.clientBounds = {1000, 0, 6000, 9000};
    velmo::testing::singleColumn(page).rows = {wordRow(1, 600), wordRow(2, 1000)};
    formatter().formatPage(page);
    ASSERT_EQ(page.shadings.size(), 2u);
    EXPECT_EQ(page.shadings[0].bounds, (model::Rectangle{1000, 600, 6000, 240}));
    EXPECT_EQ(page.shadings[1].bounds, (model::Rectangle{1100, 1000, 5600, 240}));
}

} // namespace
} // namespace velmo::layout
