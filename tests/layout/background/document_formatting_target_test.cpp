#include "layout/background/document_formatting_target.h"

#include "layout/background/background_formatter.h"
#include "layout/background/document_changes_handler.h"
#include "layout/layout_test_support.h"
#include "model/formatting/character_formatting_info.h"
#include "model/story/paragraph.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

using testing::allRows;
using testing::LayoutFixture;

/// About twenty rows of 20 characters in a column of ten rows, so two pages, with a 2 x 1 table in
/// the middle.
class DocumentFormattingTargetTest : public ::testing::Test {
protected:
    DocumentFormattingTargetTest()
    {
        fixture_.write({u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", u"one", u"two", u"three", u"four", u"five",
                        u"six", u"seven", u"eight", u"nine aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm "
                                                     u"nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv wwww xxxx yyyy zzzz"});
        fixture_.story().insertTable(fixture_.story().paragraph(ParagraphIndex(5)).logPosition(), 2, 1);
    }

    LayoutFixture fixture_;
};

TEST_F(DocumentFormattingTargetTest, ProgressFollowsTheRowsPagesAndTables)
{
    DocumentFormattingTarget target(fixture_.document(), fixture_.measurer());
    const model::PieceTable& story = fixture_.story();
    EXPECT_EQ(target.progress(), PrimaryLayoutProgress{});
    PrimaryLayoutProgress previous = target.progress();
    bool sawTable = false;
    while (target.formatNextRow()) {
        const PrimaryLayoutProgress progress = target.progress();
        const Page& last = target.layout().pages.back();
        ASSERT_GE(progress.position, previous.position);
        EXPECT_EQ(progress.pageCount, static_cast<int32_t>(target.layout().pages.size()));
        EXPECT_EQ(progress.completePageCount, progress.pageCount - (last.primaryFormattingComplete ? 0 : 1));
        for (const Page& page : target.layout().pages)
            EXPECT_EQ(page.secondaryFormattingComplete, page.primaryFormattingComplete) << "the final pass runs as a page completes";
        // Where the last row ends: inside its paragraph, or just past its mark.
        const model::Paragraph& paragraph = story.paragraph(allRows(last).back().paragraphIndex);
        EXPECT_GT(progress.position, paragraph.logPosition());
        EXPECT_LE(progress.position, paragraph.endLogPosition() + 1);
        sawTable = sawTable || progress.insideTable;
        previous = progress;
    }
    const PrimaryLayoutProgress done = target.progress();
    EXPECT_TRUE(sawTable);
    EXPECT_FALSE(done.insideTable);
    EXPECT_EQ(done.position, story.documentEndLogPosition() + 1);
    EXPECT_EQ(done.pageCount, 2);
    EXPECT_EQ(done.completePageCount, done.pageCount);
}

TEST_F(DocumentFormattingTargetTest, APageOnViewIsFinishedAgainOnceItIsComplete)
{
    DocumentFormattingTarget target(fixture_.document(), fixture_.measurer());
    ASSERT_TRUE(target.formatNextRow());
    target.formatPageSecondary(0);
    EXPECT_FALSE(target.layout().pages[0].secondaryFormattingComplete) << "its rows are still coming";
    while (target.progress().completePageCount == 0)
        ASSERT_TRUE(target.formatNextRow());
    EXPECT_TRUE(target.layout().pages[0].secondaryFormattingComplete);
}

TEST_F(DocumentFormattingTargetTest, ADecorationChangeFinishesTheCompletePagesShowingItAgainAndKeepsTheRows)
{
    model::PieceTable& story = fixture_.story();
    const DocumentLogPosition lastParagraph = story.paragraph(ParagraphIndex(story.paragraphCount() - 1)).logPosition();
    story.applyCharacterFormatting(lastParagraph, 4, model::fontUnderlineTypeModifier(model::UnderlineType::Single));
    DocumentFormattingTarget target(fixture_.document(), fixture_.measurer());
    BackgroundFormatter background(target);
    DocumentChangesHandler changes(fixture_.document(), background, target);
    ASSERT_EQ(background.waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
    const auto underlineColor = [&] {
        for (const Page& page : target.layout().pages) {
            for (const Row& row : allRows(page)) {
                for (const ExtendedBox& box : row.extendedBoxes) {
                    if (box.kind == ExtendedBoxKind::Underline)
                        return box.color;
                }
            }
        }
        return model::AlphaColor{1};
    };
    const model::AlphaColor before = underlineColor();
    const std::string rowsBefore = dumpLayoutText(target.layout(), story);

    constexpr model::AlphaColor kRed = 0xFFFF0000u;
    story.applyCharacterFormatting(lastParagraph, 4,
                                   model::CharacterPropertyModifier<model::AlphaColor>(kRed, model::UsedCharacterFormattingOption::UseUnderlineColor,
                                                                                       &model::CharacterFormattingBase::setUnderlineColor,
                                                                                       &model::CharacterFormattingInfo::underlineColor));
    EXPECT_NE(before, kRed);
    EXPECT_EQ(underlineColor(), kRed);
    EXPECT_TRUE(background.isPrimaryLayoutComplete()) << "nothing to lay out again";
    EXPECT_EQ(dumpLayoutText(target.layout(), story), rowsBefore);
}

} // namespace
} // namespace velmo::layout
