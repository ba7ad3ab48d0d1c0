#include "layout/final/row_base_line.h"

#include "final_pass_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmo::layout {
namespace {

using model::ParagraphLineSpacing;

/// Rows of one paragraph whose line spacing each case sets; fonts of 12 pt (ascent 192, descent
/// 48) and 24 pt (ascent 384, descent 96).
class RowBaseLineTest : public FinalPassFixture {
protected:
    RowBaseLineTest()
    {
        plain_ = addRun(u"plain");
        superscript_ = addRun(u"up", [](model::CharacterFormattingBase& f) { f.setScript(model::CharacterFormattingScript::Superscript); });
        subscript_ = addRun(u"down", [](model::CharacterFormattingBase& f) { f.setScript(model::CharacterFormattingScript::Subscript); });
    }

    void setSpacing(ParagraphLineSpacing type, float value)
    {
        setParagraph(0, [&](model::ParagraphProperties& p) {
            p.setLineSpacingType(type);
            p.setLineSpacing(value);
        });
    }

    Row finished(Row row)
    {
        Row rows[] = {std::move(row)};
        formatter().format(rows);
        return rows[0];
    }

    RunIndex plain_;
    RunIndex superscript_;
    RunIndex subscript_;
};

TEST_F(RowBaseLineTest, BaseLinePerSpacingRule)
{
    // Text of 12 and 24 pt and a 12 pt mark, in a row as high as the row pass made it.
    struct Case {
        const char* name;
        ParagraphLineSpacing type;
        float value;
        int32_t height;
        int32_t spaceBefore;
        int32_t originalHeight; // for the last row of a paragraph; 0 otherwise
        int32_t expectedBaseLineOffset;
    };
    const Case cases[] = {
        {"single: the tallest ascent", ParagraphLineSpacing::Single, 0, 480, 0, 0, 384},
        {"single below the spacing before", ParagraphLineSpacing::Single, 0, 600, 120, 0, 504},
        {"one and a half keeps the text at the top", ParagraphLineSpacing::Sesquialteral, 0, 720, 0, 0, 384},
        {"double keeps the text at the top", ParagraphLineSpacing::Double, 0, 960, 0, 0, 384},
        {"multiple above 1", ParagraphLineSpacing::Multiple, 1.5f, 720, 0, 0, 384},
        {"multiple below 1 raises the text by what does not fit", ParagraphLineSpacing::Multiple, 0.5f, 240, 0, 0, 144},
        {"at least puts the text at the bottom", ParagraphLineSpacing::AtLeast, 720, 720, 0, 0, 624},
        {"at least below the spacing before", ParagraphLineSpacing::AtLeast, 720, 820, 100, 0, 724},
        {"at least, last row: spacing after left out", ParagraphLineSpacing::AtLeast, 720, 920, 0, 720, 624},
        {"exactly: 1825/2268 of the spacing", ParagraphLineSpacing::Exactly, 360, 360, 0, 0, 289},
        {"exactly below the spacing before", ParagraphLineSpacing::Exactly, 360, 460, 100, 0, 389},
    };
    const int32_t small = font(12);
    const int32_t large = font(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSpacing(c.type, c.value);
        Row input = row(0, {0, 1000, 2000, c.height},
                        {box(BoxKind::Text, 100, plain_, small), box(BoxKind::Text, 100, plain_, large), box(BoxKind::ParagraphMark, 100, plain_, small)});
        input.spaceBefore = c.spaceBefore;
        if (c.originalHeight > 0) {
            input.set(RowProcessingFlag::LastParagraphRow);
            input.lastParagraphRowOriginalHeight = c.originalHeight;
        }
        const Row result = finished(std::move(input));
        EXPECT_EQ(result.baseLineOffset, c.expectedBaseLineOffset);
        const int32_t baseLine = 1000 + c.expectedBaseLineOffset;
        EXPECT_EQ(result.boxes[0].bounds.y, baseLine - 192) << "each box stands on the baseline";
        EXPECT_EQ(result.boxes[1].bounds.y, baseLine - 384);
        EXPECT_EQ(result.boxes[2].bounds.y, baseLine - 192);
    }
}

TEST_F(RowBaseLineTest, TextDecidesBeforeMarksAndMarksBeforeSpaces)
{
    struct Case {
        const char* name;
        std::function<std::vector<Box>()> boxes;
        int32_t expectedBaseLineOffset;
    };
    const int32_t small = font(12);
    const int32_t large = font(24);
    const Case cases[] = {
        {"an empty paragraph stands on its mark", [&] { return std::vector{box(BoxKind::ParagraphMark, 100, plain_, large)}; }, 384},
        {"small text before a large mark",
         [&] { return std::vector{box(BoxKind::Text, 100, plain_, small), box(BoxKind::ParagraphMark, 100, plain_, large)}; }, 192},
        {"a small mark before large spaces",
         [&] { return std::vector{box(BoxKind::Space, 100, plain_, large), box(BoxKind::ParagraphMark, 100, plain_, small)}; }, 192},
        {"spaces alone", [&] { return std::vector{box(BoxKind::Space, 100, plain_, large)}; }, 384},
        {"a picture taller than the text",
         [&] {
             return std::vector{box(BoxKind::InlinePicture, 600, plain_, small), box(BoxKind::Text, 100, plain_, small),
                                box(BoxKind::ParagraphMark, 100, plain_, small)};
         },
         600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finished(row(0, {0, 0, 2000, 648}, c.boxes())).baseLineOffset, c.expectedBaseLineOffset);
    }
}

TEST_F(RowBaseLineTest, PictureStandsOnTheBaseLineUnderEachRule)
{
    // A 600 high picture beside 12 pt text; the row pass made the row 648 high (240 for Exactly).
    struct Case {
        const char* name;
        ParagraphLineSpacing type;
        float value;
        int32_t height;
        int32_t expectedBaseLineOffset;
    };
    const Case cases[] = {
        {"single", ParagraphLineSpacing::Single, 0, 648, 600},
        {"at least below the picture", ParagraphLineSpacing::AtLeast, 240, 648, 600},
        {"at least above the picture", ParagraphLineSpacing::AtLeast, 1000, 1000, 952},
        {"exactly keeps its baseline", ParagraphLineSpacing::Exactly, 240, 240, 193},
    };
    const int32_t small = font(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSpacing(c.type, c.value);
        const Row result = finished(row(0, {0, 0, 2000, c.height},
                                        {box(BoxKind::InlinePicture, 600, plain_, small), box(BoxKind::Text, 100, plain_, small),
                                         box(BoxKind::ParagraphMark, 100, plain_, small)}));
        EXPECT_EQ(result.baseLineOffset, c.expectedBaseLineOffset);
        EXPECT_EQ(result.boxes[0].bounds.y, c.expectedBaseLineOffset - 600) << "the picture's bottom is on the baseline";
    }
}

TEST_F(RowBaseLineTest, ScriptsMoveTheirBoxesNotTheBaseLine)
{
    // 24 pt raised and lowered text is drawn in a 16 pt font (ascent 256), offset -128 up and +32 down.
    const int32_t scripted = scriptFont(24);
    const Row result = finished(row(0, {0, 1000, 2000, 480},
                                    {box(BoxKind::Text, 100, plain_, font(12)), box(BoxKind::Text, 100, superscript_, scripted),
                                     box(BoxKind::Text, 100, subscript_, scripted), box(BoxKind::ParagraphMark, 100, plain_, font(12))}));
    EXPECT_EQ(result.baseLineOffset, 384) << "the base font of the raised text decides";
    EXPECT_EQ(result.boxes[0].bounds.y, 1000 + 384 - 192);
    EXPECT_EQ(result.boxes[1].bounds.y, 1000 + 384 - 256 - 128);
    EXPECT_EQ(result.boxes[2].bounds.y, 1000 + 384 - 256 + 32);
    EXPECT_EQ(result.bounds.height, 480) << "the row keeps its height";
}

TEST_F(RowBaseLineTest, NumberingListBoxStandsOnTheBaseLine)
{
    Row input = row(0, {0, 0, 2000, 480}, {box(BoxKind::Text, 100, plain_, font(24)), box(BoxKind::ParagraphMark, 100, plain_, font(24))});
    input.numberingListBox = box(BoxKind::NumberingList, 200, plain_, font(12));
    const Row result = finished(std::move(input));
    EXPECT_EQ(result.numberingListBox->bounds.y, 384 - 192);
}

} // namespace
} // namespace velmo::layout
