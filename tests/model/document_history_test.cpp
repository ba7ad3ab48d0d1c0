/*
 * Tests how the document's modified flag follows the undo history. ModifiedFlagTest types one
 * character at a time through an InputPosition, so consecutive characters join into one undo step.
 * setModified(false) marks the current step as the saved one, and the flag clears whenever undo or
 * redo returns to it. HistoryTransaction groups its changes into one step when committed, merges
 * into an enclosing transaction, and undoes its changes if it is destroyed without a commit.
 */
#include "model/history/document_history.h"

#include "model/document_model.h"
#include "model/story/piece_table.h"
#include "model/styles/character_properties.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmo::model {
namespace {

class ModifiedFlagTest : public ::testing::Test {
protected:
    void type(const char16_t* text)
    {
        // Each character is a separate insertion at the same input position, the way keystrokes
        // arrive.
        for (; *text; ++text)
            story().insertText(position_, std::u16string_view(text, 1));
    }
    PieceTable& story() { return document_.mainPieceTable(); }
    DocumentHistory& history() { return document_.history(); }

    DocumentModel document_;
    // This initializer reads document_, so document_ must stay declared above position_ in order
    // to be constructed first.
    InputPosition position_ = document_.mainPieceTable().createInputPosition(DocumentLogPosition(0));
};

TEST_F(ModifiedFlagTest, TypingMarksTheDocumentAndUndoingBackClearsIt)
{
    EXPECT_FALSE(document_.isModified());
    type(u"a");
    EXPECT_TRUE(document_.isModified()) << "modified after the first character";
    type(u"bc");
    // All three typed characters form one step, so a single undo leaves only the paragraph mark.
    history().undo();
    EXPECT_FALSE(document_.isModified());
    EXPECT_EQ(story().storyText(), u"\r");
}

TEST_F(ModifiedFlagTest, SavedStateIsTrackedThroughUndoAndRedo)
{
    type(u"ab");
    document_.setModified(false); // saved
    type(u"c");
    EXPECT_TRUE(document_.isModified());
    EXPECT_EQ(history().count(), 2) << "text typed after a save is a step of its own";
    history().undo();
    EXPECT_FALSE(document_.isModified());
    EXPECT_EQ(story().storyText(), u"ab\r") << "undo after a save never removes text typed before it";
    history().redo();
    EXPECT_TRUE(document_.isModified());

    history().undo();
    history().undo(); // before the saved state
    // Undoing past the saved step makes the document modified again.
    EXPECT_TRUE(document_.isModified());
    // After both undos the typed text is gone, so the position is created again at the start of
    // the story.
    position_ = story().createInputPosition(DocumentLogPosition(0));
    type(u"x"); // a new change drops the redo tail: the saved state cannot come back
    history().undo();
    // The saved step was dropped along with the redo tail, so no history position matches it any
    // more.
    EXPECT_TRUE(document_.isModified());
    expectSound(document_);
}

TEST_F(ModifiedFlagTest, FormattingOnlyStepsAndNestedTransactions)
{
    type(u"abc");
    document_.setModified(false);
    {
        HistoryTransaction outer(history());
        HistoryTransaction inner(history());
        CharacterProperties(story().run(RunIndex(0))).setFontBold(true);
        ParagraphIndex paragraph(0);
        story().setParagraphStyleIndex(paragraph, document_.styles().headingParagraphStyle(1));
        // The inner commit only passes its changes to the outer transaction, and the outer commit
        // records them, which gives the typing step plus this one.
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(history().count(), 2) << "nested transactions make one step";
    EXPECT_TRUE(document_.isModified());
    history().undo();
    EXPECT_FALSE(document_.isModified());
}

TEST_F(ModifiedFlagTest, ATransactionLeftByAnExceptionIsUndoneAndRecordsNothing)
{
    type(u"ab");
    const int32_t steps = history().count();
    EXPECT_THROW(
        {
            HistoryTransaction transaction(history());
            CharacterProperties(story().run(RunIndex(0))).setFontBold(true);
            story().insertText(DocumentLogPosition(1), u"X");
            throw std::runtime_error("a later step failed");
        },
        std::runtime_error);
    // The transaction's destructor runs during stack unwinding without a commit, which resets the
    // level and undoes both the bold change and the insertion.
    EXPECT_EQ(history().transactionLevel(), 0);
    EXPECT_EQ(history().count(), steps);
    EXPECT_EQ(story().storyText(), u"ab\r");
    EXPECT_FALSE(CharacterProperties(story().run(RunIndex(0))).formatting().info().fontBold());
    expectSound(document_);
}

TEST_F(ModifiedFlagTest, DisabledHistoryRecordsNothingAndClearForgetsAll)
{
    history().disable();
    type(u"ab");
    history().enable();
    // Nothing typed while history was disabled can be undone.
    EXPECT_FALSE(history().canUndo());
    type(u"c");
    history().clear();
    EXPECT_FALSE(history().canUndo());
    // clear drops every step and leaves the document unmodified, but the text stays.
    EXPECT_FALSE(document_.isModified());
    EXPECT_EQ(story().storyText(), u"abc\r");
    expectSound(document_);
}

} // namespace
} // namespace velmo::model
