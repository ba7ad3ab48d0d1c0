/*
 * Tests the holders that edit one run's or one paragraph's formatting through the document's
 * shared property caches. CharacterProperties wraps a run. Each change builds a properties entry,
 * moves the run to that entry's cache index, and records the move as one undoable history step, so
 * undo and redo swap the index back and forth. beginUpdate and endUpdate gather several changes
 * into one step, beginInit and endInit apply them with no history, and cancelUpdate drops them.
 * Effective values are read through the piece table's merged formatting, which combines the run's
 * own layer with the defaults.
 */
#include "model/styles/character_properties.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

/// One run "text" in an otherwise empty document.
class PropertiesHolderTest : public ::testing::Test {
protected:
    // Every test works on the single run at RunIndex(0) in paragraph 0 that this insertion
    // creates.
    PropertiesHolderTest() { story().insertText(DocumentLogPosition(0), u"text"); }
    PieceTable& story() { return document_.mainPieceTable(); }
    TextRunBase& run() { return story().run(RunIndex(0)); }
    int32_t historyCount() { return document_.history().count(); }

    DocumentModel document_;
};

TEST_F(PropertiesHolderTest, AChangeIsOneUndoableIndexChange)
{
    const int32_t before = historyCount();
    CharacterProperties properties(run());
    properties.setFontBold(true);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_TRUE(story().mergedCharacterFormatting(RunIndex(0)).fontBold());
    const int32_t boldIndex = run().characterPropertiesIndex();

    // A setter that leaves the index unchanged records no history step.
    properties.setFontBold(true); // same value, bit already set
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(run().characterPropertiesIndex(), boldIndex);

    document_.history().undo();
    // Undo restores the run's previous index, which here is the empty entry that sets nothing.
    EXPECT_EQ(run().characterPropertiesIndex(), DocumentCache::kEmptyPropertiesIndex);
    EXPECT_FALSE(story().mergedCharacterFormatting(RunIndex(0)).fontBold()) << "the effective value follows undo";
    document_.history().redo();
    EXPECT_EQ(run().characterPropertiesIndex(), boldIndex);
    expectSound(document_);
}

TEST_F(PropertiesHolderTest, SettingADefaultValueStillMarksItAsSet)
{
    CharacterProperties properties(run());
    properties.setFontBold(false);
    // Setting a property to its default still sets its use bit, so the run moves off the empty
    // entry.
    EXPECT_NE(run().characterPropertiesIndex(), DocumentCache::kEmptyPropertiesIndex);
    EXPECT_TRUE(properties.uses(UsedCharacterFormattingOption::UseFontBold));
    // resetAllUse clears only the use bits, while reset returns the run to the empty entry.
    properties.resetAllUse();
    EXPECT_FALSE(properties.uses(UsedCharacterFormattingOption::UseFontBold));
    properties.reset();
    EXPECT_EQ(run().characterPropertiesIndex(), DocumentCache::kEmptyPropertiesIndex);
}

TEST_F(PropertiesHolderTest, ABatchMakesOneChangeAndInitMakesNoHistory)
{
    const int32_t before = historyCount();
    {
        CharacterProperties properties(run());
        properties.beginUpdate();
        properties.setFontName(u"Georgia");
        properties.setDoubleFontSize(28);
        properties.setForeColor(opaqueColor(200, 0, 0));
        // During an update the holder keeps the changes, and the run stays on its old index until
        // endUpdate.
        EXPECT_EQ(run().characterPropertiesIndex(), DocumentCache::kEmptyPropertiesIndex) << "nothing lands before the end";
        properties.endUpdate();
    }
    EXPECT_EQ(historyCount(), before + 1);
    const CharacterFormattingInfo& effective = story().mergedCharacterFormatting(RunIndex(0));
    EXPECT_EQ(effective.fontName(), u"Georgia");
    EXPECT_EQ(effective.doubleFontSize(), 28);
    EXPECT_EQ(effective.foreColor(), opaqueColor(200, 0, 0));

    CharacterProperties reader(run());
    // Changes made during init land without a history step, so the count stays one above the
    // start.
    reader.beginInit();
    reader.setFontItalic(true);
    reader.endInit();
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_TRUE(story().mergedCharacterFormatting(RunIndex(0)).fontItalic());

    reader.beginUpdate();
    reader.setHidden(true);
    // cancelUpdate throws away the pending change, so the hidden flag never reaches the run.
    reader.cancelUpdate();
    EXPECT_FALSE(story().mergedCharacterFormatting(RunIndex(0)).hidden());
}

TEST_F(PropertiesHolderTest, FormattingTheHostForbidsIsIgnored)
{
    // With character formatting disabled, character setters leave both the run and the history
    // untouched.
    document_.capabilities().characterFormatting = DocumentCapability::Disabled;
    const int32_t before = historyCount();
    CharacterProperties(run()).setFontBold(true);
    EXPECT_EQ(historyCount(), before);
    EXPECT_FALSE(story().mergedCharacterFormatting(RunIndex(0)).fontBold());
    ParagraphProperties(story().paragraph(ParagraphIndex(0))).setAlignment(ParagraphAlignment::Right);
    EXPECT_EQ(historyCount(), before + 1) << "paragraph formatting is still allowed";
}

TEST_F(PropertiesHolderTest, ParagraphPropertiesRejectBadValuesWithoutAChange)
{
    Paragraph& paragraph = story().paragraph(ParagraphIndex(0));
    ParagraphProperties properties(paragraph);
    const int32_t before = historyCount();
    try {
        // A negative spacing is rejected with an EditorException whose message names the value and
        // the property.
        properties.setSpacingAfter(-20);
        FAIL() << "no error";
    } catch (const core::EditorException& error) {
        EXPECT_STREQ(error.what(), "'-20' is not a valid value for 'SpacingAfter'");
    }
    // The rejected value adds no history step, and the paragraph stays on the empty entry.
    EXPECT_EQ(historyCount(), before);
    EXPECT_EQ(paragraph.paragraphPropertiesIndex(), DocumentCache::kEmptyPropertiesIndex);

    properties.setAlignment(ParagraphAlignment::Center);
    properties.setLeftIndent(720);
    // Outside a batch each setter is its own step, so two setters make two steps.
    EXPECT_EQ(historyCount(), before + 2);
    const ParagraphFormattingInfo& effective = story().mergedParagraphFormatting(paragraph);
    EXPECT_EQ(effective.alignment(), ParagraphAlignment::Center);
    EXPECT_EQ(effective.leftIndent(), 720);
    // spacingAfter was never set, so the merged value 200 comes from the default paragraph
    // properties.
    EXPECT_EQ(effective.spacingAfter(), 200);
    document_.history().undo();
    document_.history().undo();
    // Undoing both steps brings back the default left alignment.
    EXPECT_EQ(story().mergedParagraphFormatting(paragraph).alignment(), ParagraphAlignment::Left);
    expectSound(document_);
}

} // namespace
} // namespace velmo::model
