#include "layout/final/row_highlights.h"

#include "final_pass_fixture.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

constexpr model::AlphaColor kYellow = model::opaqueColor(255, 255, 0);
constexpr model::AlphaColor kCyan = model::opaqueColor(0, 255, 255);

/// Single-spaced rows at y = 1000; 12 pt text spans 192 above and 48 below the baseline, 24 pt
/// text 384 and 96.
class RowHighlightsTest : public FinalPassFixture {
protected:
    RowHighlightsTest()
    {
        plain_ = addRun(u"plain");
        yellow_ = addRun(u"y", [](auto& f) { f.setBackColor(kYellow); });
        cyan_ = addRun(u"c", [](auto& f) { f.setBackColor(kCyan); });
        hidden_ = addRun(u"h", [](auto& f) { f.setHidden(true); });
        setParagraph(0, [](model::ParagraphProperties& p) { p.setLineSpacingType(model::ParagraphLineSpacing::Single); });
    }

    Row finished(std::vector<Box> boxes, uint16_t flags)
    {
        Row rows[] = {row(0, {0, 1000, 5000, 480}, std::move(boxes))};
        rows[0].processingFlags = flags;
        formatter().format(rows);
        return rows[0];
    }

    RunIndex plain_, yellow_, cyan_, hidden_;
};

TEST_F(RowHighlightsTest, TightBoundsSpanTheTextNotSpacesOrMarks)
{
    const Row result = finished({box(BoxKind::Text, 100, plain_, font(12)), box(BoxKind::Space, 50, plain_, font(24)),
                                 box(BoxKind::Text, 100, plain_, font(20)), box(BoxKind::ParagraphMark, 100, plain_, font(24))},
                                0);
    // Baseline at 1000 + 320: the 20 pt text decides (ascent 320), not the larger mark or space.
    EXPECT_EQ(result.baseLineOffset, 320);
    EXPECT_EQ(result.tightBounds, (model::Rectangle{0, 1000, 5000, 320 + 80}));
}

TEST_F(RowHighlightsTest, TightBoundsOfARowWithoutTextAreTheRowBounds)
{
    const Row result = finished({box(BoxKind::Space, 50, plain_, font(12)), box(BoxKind::ParagraphMark, 100, plain_, font(12))}, 0);
    EXPECT_EQ(result.tightBounds, result.bounds);
}

TEST_F(RowHighlightsTest, HighlightsJoinBoxesOfOneColourAndSkipMarks)
{
    const uint16_t flags = rowFlagBit(RowProcessingFlag::ProcessTextHighlight) | rowFlagBit(RowProcessingFlag::ProcessHiddenText);
    const Row result = finished({box(BoxKind::Text, 100, yellow_, font(12)), box(BoxKind::Space, 50, yellow_, font(12)),
                                 box(BoxKind::Text, 100, yellow_, font(12)), box(BoxKind::Text, 100, cyan_, font(12)),
                                 box(BoxKind::Text, 100, plain_, font(12)), box(BoxKind::Text, 70, hidden_, font(12)),
                                 box(BoxKind::ParagraphMark, 100, yellow_, font(12))},
                                flags);
    ASSERT_EQ(result.extendedBoxes.size(), 3u);
    const ExtendedBox& yellow = result.extendedBoxes[0];
    EXPECT_EQ(yellow.kind, ExtendedBoxKind::Highlight);
    EXPECT_EQ(yellow.bounds, (model::Rectangle{0, 1000, 250, 240}));
    EXPECT_EQ(yellow.color, kYellow);
    const ExtendedBox& cyan = result.extendedBoxes[1];
    EXPECT_EQ(cyan.bounds, (model::Rectangle{250, 1000, 100, 240}));
    EXPECT_EQ(cyan.color, kCyan);
    const ExtendedBox& hidden = result.extendedBoxes[2];
    EXPECT_EQ(hidden.kind, ExtendedBoxKind::HiddenText);
    EXPECT_EQ(hidden.bounds, (model::Rectangle{450, 1000, 70, 240}));
}

TEST_F(RowHighlightsTest, NothingWithoutTheFlags)
{
    const Row result = finished({box(BoxKind::Text, 100, yellow_, font(12)), box(BoxKind::Text, 100, hidden_, font(12)),
                                 box(BoxKind::SpecialText, 100, plain_, font(12))},
                                0);
    EXPECT_TRUE(result.extendedBoxes.empty());
}

TEST_F(RowHighlightsTest, FieldCodeBoxesAreMarked)
{
    const Row result = finished({box(BoxKind::Text, 100, plain_, font(12)), box(BoxKind::SpecialText, 100, plain_, font(12))},
                                rowFlagBit(RowProcessingFlag::ProcessSpecialTextBoxes));
    ASSERT_EQ(result.extendedBoxes.size(), 1u);
    EXPECT_EQ(result.extendedBoxes[0].kind, ExtendedBoxKind::SpecialText);
    EXPECT_EQ(result.extendedBoxes[0].bounds, result.boxes[1].bounds);
}

} // namespace
} // namespace velmo::layout
