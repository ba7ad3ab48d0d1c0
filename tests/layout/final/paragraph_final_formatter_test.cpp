#include "layout/final/paragraph_final_formatter.h"

#include "final_pass_fixture.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

/// Two paragraphs of 12 pt text: the first right-aligned with exact 360 spacing, the second
/// centred and single-spaced.
class ParagraphFinalFormatterTest : public FinalPassFixture {
protected:
    ParagraphFinalFormatterTest()
    {
        story().insertPlainText(DocumentLogPosition(0), u"one\rtwo");
        setParagraph(0, [](model::ParagraphProperties& p) {
            p.setAlignment(model::ParagraphAlignment::Right);
            p.setLineSpacingType(model::ParagraphLineSpacing::Exactly);
            p.setLineSpacing(360);
        });
        setParagraph(1, [](model::ParagraphProperties& p) {
            p.setAlignment(model::ParagraphAlignment::Center);
            p.setLineSpacingType(model::ParagraphLineSpacing::Single);
        });
    }

    Row textRow(int32_t paragraph, int32_t top, int32_t height, std::string_view pattern)
    {
        const RunIndex run = story().paragraph(ParagraphIndex(paragraph)).firstRunIndex();
        return row(paragraph, {0, top, 1000, height}, boxes(pattern, run, font(12)));
    }
};

TEST_F(ParagraphFinalFormatterTest, EachRowFollowsItsParagraph)
{
    std::vector<Row> rows{textRow(0, 0, 360, "W300 S60"), textRow(0, 360, 360, "W200 P120"), textRow(1, 720, 240, "W400 P120")};
    formatter().format(rows);

    EXPECT_EQ(places(rows[0]), "700:300 1000:60");
    EXPECT_EQ(places(rows[1]), "800:200 1000:120");
    EXPECT_EQ(places(rows[2]), "300:400 700:120");
    EXPECT_EQ(rows[0].baseLineOffset, 289);
    EXPECT_EQ(rows[1].baseLineOffset, 289);
    EXPECT_EQ(rows[1].boxes[0].bounds.y, 360 + 289 - 192);
    EXPECT_EQ(rows[2].baseLineOffset, 192);
}

TEST_F(ParagraphFinalFormatterTest, FinishingAgainChangesNothing)
{
    std::vector<Row> rows{textRow(1, 0, 240, "W400 S60 W100 P120")};
    rows[0].set(RowProcessingFlag::ProcessCharacterLines);
    ParagraphFinalFormatter finalFormatter = formatter();
    finalFormatter.format(rows);
    const std::string once = places(rows[0]);
    const size_t extendedBoxes = rows[0].extendedBoxes.size();
    finalFormatter.format(rows);
    EXPECT_EQ(places(rows[0]), once);
    EXPECT_EQ(rows[0].extendedBoxes.size(), extendedBoxes);
}

TEST_F(ParagraphFinalFormatterTest, FollowsFormattingChangedBetweenCalls)
{
    std::vector<Row> rows{textRow(1, 0, 240, "W400 P120")};
    ParagraphFinalFormatter finalFormatter = formatter();
    finalFormatter.format(rows);
    setParagraph(1, [](model::ParagraphProperties& p) { p.setAlignment(model::ParagraphAlignment::Left); });
    finalFormatter.format(rows);
    EXPECT_EQ(places(rows[0]), "0:400 400:120");
}

TEST_F(ParagraphFinalFormatterTest, LinesFollowTheAlignedBoxes)
{
    // Justified and underlined: the line runs over the stretched space up to the right edge.
    const RunIndex underlined = addRun(u"u", [](auto& f) { f.setFontUnderlineType(model::UnderlineType::Single); });
    setParagraph(1, [](model::ParagraphProperties& p) { p.setAlignment(model::ParagraphAlignment::Justify); });
    std::vector<Row> rows{row(1, {0, 0, 1000, 240}, boxes("W300 S60 W300 S60", underlined, font(12)))};
    rows[0].set(RowProcessingFlag::ProcessCharacterLines);
    formatter().format(rows);
    ASSERT_EQ(rows[0].extendedBoxes.size(), 1u);
    EXPECT_EQ(rows[0].extendedBoxes[0].bounds.x, 0);
    EXPECT_EQ(rows[0].extendedBoxes[0].bounds.width, 1000);
}

TEST_F(ParagraphFinalFormatterTest, RowWithoutBoxes)
{
    std::vector<Row> rows{row(1, {0, 500, 1000, 240}, {})};
    rows[0].processingFlags = 0xFFFF;
    formatter().format(rows);
    EXPECT_EQ(rows[0].baseLineOffset, 0);
    EXPECT_EQ(rows[0].tightBounds, rows[0].bounds);
    EXPECT_TRUE(rows[0].extendedBoxes.empty());
}

} // namespace
} // namespace velmo::layout
