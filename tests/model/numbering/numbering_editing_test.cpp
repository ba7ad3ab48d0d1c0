/*
 * Checks that editing the main story keeps list membership, number texts and per-list paragraph
 * counts consistent, and that undo and redo bring back exactly the earlier dumps. The fixture
 * gives each test two lists, list_ and otherList_, each built on its own abstract list. Tests
 * write paragraphs "p0", "p1"..., put them on lists and levels, edit, and then compare number
 * texts, list counts and dumpDocument strings before and after history steps; expectSound checks
 * the model after each edit. Positions passed through at() are offsets in storyText, where each
 * paragraph mark "\r" counts as one character.
 */
#include "core/editor_exception.h"
#include "list_test_support.h"
#include "model/document_dump.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmo::model {
namespace {

DocumentLogPosition at(int32_t position)
{
    return DocumentLogPosition(position);
}

/// A document with two lists of its own abstract lists, and helpers to write list paragraphs.
class NumberingEditingTest : public ::testing::Test {
protected:
    // list_ and otherList_ are initialized from document_. This works only because document_ is
    // declared before them and so is constructed first; reordering the field declarations would
    // hand an unconstructed model to addMultiLevelList.
    NumberingEditingTest() : list_(addMultiLevelList(document_)), otherList_(addMultiLevelList(document_)) {}

    PieceTable& story() { return document_.mainPieceTable(); }
    DocumentHistory& history() { return document_.history(); }
    const Paragraph& paragraph(int32_t index) { return story().paragraph(ParagraphIndex(index)); }
    // Counts the paragraphs that refer to the list instance. The tests compare this count after
    // splits, joins and deletes to catch stale bookkeeping.
    int32_t listCount(int32_t list) { return document_.numbering().numberingList(list).referringParagraphsCount(); }

    DocumentModel document_;
    int32_t list_;
    int32_t otherList_;
};

TEST_F(NumberingEditingTest, EnterInAListItemMakesAnotherItem)
{
    writeParagraphs(document_, 2); // "p0", "p1"
    story().addNumberingListToParagraph(ParagraphIndex(0), list_, 0);
    story().addNumberingListToParagraph(ParagraphIndex(1), list_, 1);
    const std::string before = dumpDocument(document_);
    // In "p0\rp1\r", offset 4 lies between the "p" and the "1" of "p1", so the split gives "p" and
    // "1", and both keep level 1 of list_. The paragraph added at the end also joins the list,
    // which gives four items: 1., 1.1., 1.2. and 1.3.
    story().insertParagraph(at(4)); // "p1" split after "p"
    story().insertParagraph(story().documentEndLogPosition());
    EXPECT_EQ(story().storyText(), u"p0\rp\r1\r\r");
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"1.1.", u"1.2.", u"1.3."}));
    EXPECT_EQ(listCount(list_), 4);
    expectSound(document_);
    const std::string after = dumpDocument(document_);

    // Each insertParagraph is its own undo step, so two undos return to the state dumped right
    // after the list assignments.
    history().undo();
    history().undo();
    EXPECT_EQ(dumpDocument(document_), before);
    EXPECT_EQ(listCount(list_), 2);
    history().redo();
    history().redo();
    EXPECT_EQ(dumpDocument(document_), after);
    expectSound(document_);
}

/// Joining two paragraphs by deleting the first one's mark.
TEST_F(NumberingEditingTest, JoiningParagraphsFollowsTheListRules)
{
    // Which list a paragraph joins, as an index into the lists array built for each case, and at
    // what level.
    struct Membership {
        int32_t list; // 0: list_, 1: otherList_, -1: none
        int32_t level;
    };
    struct Case {
        const char* name;
        const char16_t* firstText;
        Membership first;
        Membership second;
        // useFirstParagraphStyle sets the mergeUseFirstParagraphStyle option. keepsSecondStyle
        // tells whether the joined paragraph ends up with the heading style given to the second
        // paragraph rather than style index 0.
        bool useFirstParagraphStyle;
        Membership expected;
        bool keepsSecondStyle;
    };
    // Each case gives the first paragraph's text and membership, the second paragraph's membership
    // (its text is always "cd") and the option, and names the membership the joined paragraph must
    // end with. When the first paragraph is an empty list item, the joined paragraph keeps the
    // second paragraph's list and style. An empty first paragraph outside any list keeps its own
    // formatting instead.
    const Case cases[] = {
        {"both in lists: the first keeps its place", u"ab", {0, 0}, {1, 2}, true, {0, 0}, false},
        {"only the second in a list: it leaves it", u"ab", {-1, 0}, {1, 2}, true, {-1, 0}, false},
        {"only the first in a list: it stays", u"ab", {0, 1}, {-1, 0}, true, {0, 1}, false},
        {"option off: the first takes the second's list and level", u"ab", {0, 0}, {1, 2}, false, {1, 2}, false},
        {"option off, the second in no list: the first leaves its list", u"ab", {0, 0}, {-1, 0}, false, {-1, 0}, false},
        {"an empty first item goes and the second stays as it was", u"", {0, 0}, {1, 2}, true, {1, 2}, true},
        {"an empty first item before a plain paragraph goes", u"", {0, 0}, {-1, 0}, true, {-1, 0}, true},
        {"an empty paragraph outside lists keeps its formatting", u"", {-1, 0}, {1, 2}, true, {-1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, so lists, options and history do not carry over between
        // cases.
        DocumentModel document;
        const int32_t lists[] = {addMultiLevelList(document), addMultiLevelList(document)};
        document.editingOptions().mergeUseFirstParagraphStyle = c.useFirstParagraphStyle;
        PieceTable& story = document.mainPieceTable();
        story.insertText(at(0), c.firstText);
        const int32_t firstLength = static_cast<int32_t>(std::u16string_view(c.firstText).size());
        // The first paragraph's mark sits at offset firstLength, right after its text. For "ab"
        // the mark is at 2 and "cd" goes in at 3; for an empty text the mark is at 0 and "cd" goes
        // in at 1.
        story.insertParagraph(at(firstLength));
        story.insertText(at(firstLength + 1), u"cd");
        // Only the second paragraph gets a heading style; the first keeps style index 0. A
        // non-zero index after the join therefore shows that the second paragraph's style won.
        story.setParagraphStyleIndex(ParagraphIndex(1), document.styles().headingParagraphStyle(1));
        const Membership memberships[] = {c.first, c.second};
        for (int32_t index = 0; index < 2; ++index) {
            if (memberships[index].list >= 0)
                story.addNumberingListToParagraph(ParagraphIndex(index), lists[memberships[index].list], memberships[index].level);
        }
        const std::string before = dumpDocument(document);

        // Deleting the single character at firstLength removes just the first paragraph's mark,
        // which joins the two paragraphs into one.
        story.deleteContent(at(firstLength), 1);
        ASSERT_EQ(story.paragraphCount(), 1);
        EXPECT_EQ(story.storyText(), std::u16string(c.firstText) + u"cd\r");
        const Paragraph& joined = story.paragraph(ParagraphIndex(0));
        if (c.expected.list < 0) {
            EXPECT_FALSE(joined.isInList());
        } else {
            EXPECT_EQ(joined.numberingListIndex(), lists[c.expected.list]);
            EXPECT_EQ(joined.listLevelIndex(), c.expected.level);
        }
        EXPECT_EQ(joined.paragraphStyleIndex() != 0, c.keepsSecondStyle);
        expectSound(document);
        const std::string after = dumpDocument(document);
        // The whole join is one undo step: one undo restores both paragraphs with their lists and
        // styles, and one redo brings back the joined paragraph.
        document.history().undo();
        EXPECT_EQ(dumpDocument(document), before);
        document.history().redo();
        EXPECT_EQ(dumpDocument(document), after);
        expectSound(document);
    }
}

TEST_F(NumberingEditingTest, DeletingAcrossParagraphsJoinsTheFirstWithTheLast)
{
    writeParagraphs(document_, 3); // "p0", "p1", "p2"
    story().addNumberingListToParagraph(ParagraphIndex(0), list_, 0);
    story().addNumberingListToParagraph(ParagraphIndex(1), list_, 1);
    story().addNumberingListToParagraph(ParagraphIndex(2), otherList_, 2);
    // With the option off, the joined paragraph takes the list and level of the last paragraph in
    // the range, here otherList_ at level 2. list_ loses both of its items.
    document_.editingOptions().mergeUseFirstParagraphStyle = false;
    // In "p0\rp1\rp2\r", the six characters from offset 1 are "0\rp1\rp". What remains is the "p"
    // of p0 followed by "2\r" of p2, so the marks of both p0 and p1 go.
    story().deleteContent(at(1), 6); // from after "p" in p0 to after "p" in p2
    EXPECT_EQ(story().storyText(), u"p2\r");
    EXPECT_EQ(paragraph(0).numberingListIndex(), otherList_) << "the last paragraph's list, not the middle one's";
    EXPECT_EQ(paragraph(0).listLevelIndex(), 2);
    EXPECT_EQ(listCount(list_), 0);
    EXPECT_EQ(listCount(otherList_), 1);
    expectSound(document_);
}

TEST_F(NumberingEditingTest, AListItemDeletedWholeTakesNothingAlong)
{
    writeParagraphs(document_, 3);
    for (int32_t index = 0; index < 3; ++index)
        story().addNumberingListToParagraph(ParagraphIndex(index), list_, index == 1 ? 1 : 0);
    // paragraph(1) is "p1" plus its mark, offsets 3 to 5, so the whole paragraph goes. The two
    // level-0 items left renumber as 1. and 2. with no gap.
    story().deleteContent(paragraph(1).logPosition(), paragraph(1).length()); // "p1" and its mark
    EXPECT_EQ(story().storyText(), u"p0\rp2\r");
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"2."}));
    EXPECT_EQ(listCount(list_), 2);
    expectSound(document_);
}

TEST_F(NumberingEditingTest, WrongListsAndLevelsAreRefused)
{
    writeParagraphs(document_, 1);
    // Each refused call throws core::EditorException without changing the document, which the
    // final dump comparison checks.
    const std::string before = dumpDocument(document_);
    try {
        // The fixture made only two lists, so index 7 refers to none.
        story().addNumberingListToParagraph(ParagraphIndex(0), 7, 0);
        FAIL() << "a list the document does not have";
    } catch (const core::EditorException& error) {
        EXPECT_STREQ(error.what(), "NumberingListIndex refers to a list that does not exist.");
    }
    // stranger names abstract list 0 but was never added to the document's numbering, so passing
    // it by reference is refused as well.
    const NumberingList stranger(0);
    try {
        story().addNumberingListToParagraph(ParagraphIndex(0), stranger, 0);
        FAIL() << "a list that is not the document's";
    } catch (const core::EditorException& error) {
        EXPECT_STREQ(error.what(),
                     "Cannot use a numbering List. The numbering list must be added to Document.NumberingLists collection");
    }
    // Levels 9 and -1 are refused on an existing list. So are an instance on abstract list 5,
    // which the document lacks, and level 9 on a style.
    EXPECT_THROW(story().addNumberingListToParagraph(ParagraphIndex(0), list_, 9), core::EditorException);
    EXPECT_THROW(story().addNumberingListToParagraph(ParagraphIndex(0), list_, -1), core::EditorException);
    EXPECT_THROW((void)document_.numbering().addNumberingListUsingHistory(std::make_unique<NumberingList>(5)),
                 core::EditorException);
    EXPECT_THROW(document_.styles().paragraphStyles()[0].setListLevelIndex(9), core::EditorException);
    EXPECT_EQ(dumpDocument(document_), before);
}

TEST_F(NumberingEditingTest, AListOfTheParagraphComesBeforeItsStyleAndOneOfTheStyleAfterIt)
{
    writeParagraphs(document_, 2);
    ParagraphStyle& style = document_.styles().paragraphStyles()[document_.styles().headingParagraphStyle(1)];
    ParagraphProperties(style).setLeftIndent(100);
    story().setParagraphStyleIndex(ParagraphIndex(0), document_.styles().headingParagraphStyle(1));
    story().setParagraphStyleIndex(ParagraphIndex(1), document_.styles().headingParagraphStyle(1));
    story().addNumberingListToParagraph(ParagraphIndex(0), list_, 1);
    // Paragraph 0 has its own list at level 1, so the level's formatting overrides the heading
    // style's left indent of 100. The result is a left indent of 792 with a hanging first line of
    // 432.
    const ParagraphFormattingInfo& own = story().mergedParagraphFormatting(paragraph(0));
    EXPECT_EQ(own.leftIndent(), 792) << "the level's indent over the style's";
    EXPECT_EQ(own.firstLineIndentType(), ParagraphFirstLineIndent::Hanging);
    EXPECT_EQ(own.firstLineIndent(), 432);

    // From here the heading style numbers through list_ at level 1. Paragraph 1 joins without a
    // list of its own and becomes the second level-1 item, 1.2., while the unused level 0 shows
    // its start, 1.
    style.setNumberingListIndex(list_);
    style.setListLevelIndex(1);
    EXPECT_TRUE(paragraph(1).isInList());
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.1.", u"1.2."}));
    const ParagraphFormattingInfo& throughStyle = story().mergedParagraphFormatting(paragraph(1));
    EXPECT_EQ(throughStyle.leftIndent(), 100) << "the style's indent over its level's";
    EXPECT_EQ(throughStyle.firstLineIndent(), 432) << "what the style leaves open comes from the level";

    // Removing numbering from a paragraph numbered only by its style leaves the style alone.
    // Instead it records kNumberingListIndexNoNumbering as the paragraph's own index, which
    // overrides the style's list and drops the level's hanging indent.
    story().removeNumberingFromParagraph(ParagraphIndex(1));
    EXPECT_FALSE(paragraph(1).isInList()) << "numbering of the style is switched off on the paragraph";
    EXPECT_EQ(paragraph(1).ownNumberingListIndex(), kNumberingListIndexNoNumbering);
    EXPECT_EQ(story().mergedParagraphFormatting(paragraph(1)).firstLineIndentType(), ParagraphFirstLineIndent::None);
    story().removeNumberingFromParagraph(ParagraphIndex(0));
    EXPECT_EQ(paragraph(0).ownNumberingListIndex(), kNumberingListIndexNoNumbering);
    // Four undos reverse, newest first, the two removals and the two style setters. After them the
    // style has no list again, while paragraph 0 is back on list_.
    history().undo();
    history().undo();
    history().undo();
    history().undo();
    EXPECT_FALSE(paragraph(1).isInList()) << "the style's list is undone";
    EXPECT_EQ(paragraph(0).numberingListIndex(), list_);
    expectSound(document_);
}

/// A fixed script of list edits: every undo goes back one dump, every redo forward one.
TEST_F(NumberingEditingTest, ScriptedListEditsUndoAndRedoThroughEveryDump)
{
    writeParagraphs(document_, 4);
    // The fixed seed makes the lists added by the helper identical on every run, so the recorded
    // dumps repeat between runs.
    std::mt19937 random(3);
    // The steps depend on running in order. List index 3 exists only after insertNumberingLists
    // has added lists, changeListLevel edits abstract list 0, and the last step deletes from
    // offset 0 up to the document end.
    const std::vector<std::function<void()>> script = {
        [&] {
            // The scope gathers the four assignments into one undo step once committed.
            BatchUpdateScope step(document_);
            for (int32_t index = 0; index < 4; ++index)
                story().addNumberingListToParagraph(ParagraphIndex(index), list_, index % 2);
            step.commit();
        },
        [&] { story().insertParagraph(at(4)); },
        [&] { story().addNumberingListToParagraph(ParagraphIndex(2), otherList_, 0); },
        [&] { story().deleteContent(at(1), 5); },
        [&] { story().removeNumberingFromParagraph(ParagraphIndex(0)); },
        [&] { story().insertText(at(0), u"x"); },
        [&] { DefaultNumberingListHelper(random).insertNumberingLists(document_, 720); },
        [&] { story().addNumberingListToParagraph(ParagraphIndex(1), 3, 1); },
        [&] { document_.numbering().changeListLevel(0, 0, [](ListLevel& level) { level.listLevelProperties.start = 4; }); },
        [&] { story().deleteContent(at(0), story().documentEndLogPosition().value()); },
    };
    expectScriptRetracesDumps(document_, script);
}

} // namespace
} // namespace velmo::model
