/*
 * Checks copying list paragraphs from one document into another with
 * PieceTableInsertContentConvertedToDocumentModelCommand. The fixture builds a source document
 * whose paragraphs "x", "y" and "z" are items at levels 0, 1 and 0 of one multilevel list, and a
 * target whose story holds "abcd" with no lists. Each test inserts the fragment and then checks
 * the target's number texts, how many abstract lists and instances it gained, and the formatting
 * carried by the copied levels and styles. Some tests also check that the source dump stays
 * unchanged and that undo removes the copied lists.
 */
#include "list_test_support.h"
#include "model/copy/insert_content_command.h"
#include "model/document_dump.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

DocumentLogPosition at(int32_t position)
{
    return DocumentLogPosition(position);
}

/// A fragment "x", "y", "z" whose paragraphs are items 1., 1.1. and 2. of one list, inserted
/// into "abcd" after "ab": the fragment's last mark is not copied, so "z" joins "cd".
class InsertFragmentWithListsTest : public ::testing::Test {
protected:
    // The target starts with no lists, so the copied lists are the first entries in its numbering
    // and numberingList(0) is the first copy.
    InsertFragmentWithListsTest()
    {
        sourceList_ = addMultiLevelList(fragment_);
        PieceTable& source = fragment_.mainPieceTable();
        // insertPlainText turns each "\r" into a paragraph mark, which gives three paragraphs
        // before any levels are set.
        source.insertPlainText(at(0), u"x\ry\rz");
        const int32_t levels[] = {0, 1, 0};
        for (int32_t index = 0; index < 3; ++index)
            source.addNumberingListToParagraph(ParagraphIndex(index), sourceList_, levels[index]);
        story().insertText(at(0), u"abcd");
    }

    PieceTable& story() { return document_.mainPieceTable(); }
    void insertFragment(int32_t position, InsertOptions options)
    {
        // Runs the command directly on the target story. The tests undo it through
        // document_.history(), one undo per insertion.
        PieceTableInsertContentConvertedToDocumentModelCommand(story(), at(position), fragment_, options).execute();
    }

    DocumentModel fragment_;
    DocumentModel document_;
    int32_t sourceList_ = -1;
};

TEST_F(InsertFragmentWithListsTest, WholeParagraphsBringTheirListAlongAsANewList)
{
    const std::string before = dumpDocument(document_);
    const std::string sourceBefore = dumpDocument(fragment_);
    // At offset 2 the fragment splits "abcd": "ab" joins "x" and takes x's list, while "z" joins
    // "cd" without its mark. With MatchDestinationFormatting that last paragraph keeps the
    // target's lack of numbering, so only two paragraphs refer to the copy.
    insertFragment(2, InsertOptions::MatchDestinationFormatting);
    EXPECT_EQ(story().storyText(), u"abx\ry\rzcd\r");
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"1.1.", u""}))
        << "the paragraph copied without its mark keeps the target's numbering";
    const DocumentNumbering& numbering = document_.numbering();
    ASSERT_EQ(numbering.abstractNumberingListCount(), 1);
    ASSERT_EQ(numbering.numberingListCount(), 1);
    // Compares each level by value through each document's own formatting cache. The copied
    // level's paragraphPropertiesIndex points into the target's cache and need not equal the
    // source index.
    for (int32_t level = 0; level < kListLevelCount; ++level) {
        const ListLevel& copied = numbering.abstractNumberingList(0).level(level);
        const ListLevel& original = fragment_.numbering().abstractNumberingList(0).level(level);
        EXPECT_EQ(copied.listLevelProperties, original.listLevelProperties);
        EXPECT_EQ(document_.cache().paragraphFormattingCache()[copied.paragraphPropertiesIndex],
                  fragment_.cache().paragraphFormattingCache()[original.paragraphPropertiesIndex]);
    }
    EXPECT_EQ(numbering.numberingList(0).referringParagraphsCount(), 2);
    EXPECT_EQ(dumpDocument(fragment_), sourceBefore) << "the source is unchanged";
    expectSound(document_);

    // Inserting the same fragment again at offset 0 adds a second instance instead of reusing the
    // first copy, so the "x" at the start restarts at 1.
    insertFragment(0, InsertOptions::MatchDestinationFormatting);
    EXPECT_EQ(numbering.numberingListCount(), 2) << "every insertion brings new lists";
    EXPECT_EQ(story().storyText(), u"x\ry\rzabx\ry\rzcd\r");
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"1.1.", u"1.", u"1.1.", u""}))
        << "the first insertion's list counts on its own";
    expectSound(document_);

    // Each insertion is one undo step; undoing both also removes every list and abstract list they
    // brought.
    document_.history().undo();
    document_.history().undo();
    EXPECT_EQ(dumpDocument(document_), before);
    EXPECT_EQ(numbering.numberingListCount(), 0);
    EXPECT_EQ(numbering.abstractNumberingListCount(), 0);
}

TEST_F(InsertFragmentWithListsTest, CopyAlwaysAlsoNumbersTheParagraphWhereTheFragmentEnds)
{
    // With KeepSourceFormatting, the paragraph that ends the fragment ("zcd") also takes z's list
    // at level 0. It continues as 2., and the copy has three referring paragraphs.
    insertFragment(2, InsertOptions::KeepSourceFormatting);
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"1.1.", u"2."}));
    EXPECT_EQ(document_.numbering().numberingList(0).referringParagraphsCount(), 3);
    const ParagraphFormattingInfo& sub = story().mergedParagraphFormatting(story().paragraph(ParagraphIndex(1)));
    EXPECT_EQ(sub.leftIndent(), 792) << "the level's indent came along";
    expectSound(document_);
}

TEST_F(InsertFragmentWithListsTest, InstancesOfOneAbstractListKeepCountingTogether)
{
    PieceTable& source = fragment_.mainPieceTable();
    // Paragraph "y" moves to a second instance of abstract list 0 at level 0. Both instances share
    // counters, so the three items read 1., 2. and 3.
    const int32_t second = addListInstance(fragment_, 0);
    source.addNumberingListToParagraph(ParagraphIndex(1), second, 0);
    EXPECT_EQ(numberTexts(fragment_), (std::vector<std::u16string>{u"1.", u"2.", u"3."}));
    // Offset 4 is the end of "abcd". After the copy the target has one abstract list with two
    // instances, so the shared count survives.
    insertFragment(4, InsertOptions::KeepSourceFormatting);
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"2.", u"3."}));
    EXPECT_EQ(document_.numbering().abstractNumberingListCount(), 1);
    EXPECT_EQ(document_.numbering().numberingListCount(), 2);
    expectSound(document_);
}

TEST_F(InsertFragmentWithListsTest, AnInstanceThatRedefinesALevelShowsItAndKeepsCountingTogether)
{
    // The second instance shows level 0 in upper-case letters, indented its own way.
    ListLevel letters = fragment_.numbering().abstractNumberingList(0).level(0);
    // letters starts as a copy of abstract level 0, and only its format, display text and indent
    // change. The override therefore keeps level 0's other properties.
    letters.listLevelProperties.format = NumberingFormat::UpperLetter;
    letters.listLevelProperties.displayFormatString = u"%0:s)";
    ParagraphFormattingBase indent;
    indent.set(UsedParagraphFormattingOption::UseLeftIndent, [](ParagraphFormattingInfo& info) { info.setLeftIndent(1234); });
    // The indent lives in the source's formatting cache. The copy has to bring that entry into the
    // target's cache for the 1234 check after insertion to hold.
    letters.paragraphPropertiesIndex = fragment_.cache().paragraphFormattingCache().add(indent);
    const int32_t second = addListInstance(fragment_, 0);
    // Only the second instance gets the override. "y" shows its count of 2 as B), while "x" and
    // "z" on the first instance still read 1. and 3.
    fragment_.numbering().numberingListCore(second).level(0).overrideLevel = letters;
    PieceTable& source = fragment_.mainPieceTable();
    source.addNumberingListToParagraph(ParagraphIndex(1), second, 0);
    EXPECT_EQ(numberTexts(fragment_), (std::vector<std::u16string>{u"1.", u"B)", u"3."}));
    EXPECT_EQ(source.mergedParagraphFormatting(source.paragraph(ParagraphIndex(1))).leftIndent(), 1234);

    insertFragment(4, InsertOptions::KeepSourceFormatting);
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"B)", u"3."}));
    const PieceTable& target = story();
    EXPECT_EQ(target.mergedParagraphFormatting(target.paragraph(ParagraphIndex(1))).leftIndent(), 1234);
    expectSound(document_);
}

TEST_F(InsertFragmentWithListsTest, AStyleThatNumbersComesWithItsList)
{
    // The style's parent is the source's default paragraph style.
    auto style = std::make_unique<ParagraphStyle>(fragment_, u"Steps");
    style->setParentCore(&fragment_.styles().paragraphStyles().defaultItem());
    const int32_t styleIndex = fragment_.styles().addParagraphStyle(std::move(style));
    ParagraphStyle& steps = fragment_.styles().paragraphStyles()[styleIndex];
    steps.setNumberingListIndex(sourceList_);
    steps.setListLevelIndex(2);
    PieceTable& source = fragment_.mainPieceTable();
    // After its own numbering is removed and Steps is applied, the paragraph's own list index is
    // kNumberingListIndexNotSet, as asserted. Its number 1.1.1. therefore comes only from the
    // style at level 2.
    source.removeNumberingFromParagraph(ParagraphIndex(0));
    source.setParagraphStyleIndex(ParagraphIndex(0), styleIndex);
    ASSERT_EQ(source.paragraph(ParagraphIndex(0)).ownNumberingListIndex(), kNumberingListIndexNotSet);
    EXPECT_EQ(numberTexts(fragment_)[0], u"1.1.1.");

    // The copied Steps style must point at a list valid in the target. "y" at level 1 then reads
    // 1.2. because the style's item already started level 0, and "zabcd" stays unnumbered under
    // MatchDestinationFormatting.
    insertFragment(0, InsertOptions::MatchDestinationFormatting);
    const auto& styles = document_.styles().paragraphStyles();
    const int32_t copied = styles.styleIndexByName(u"Steps");
    ASSERT_GE(copied, 0);
    EXPECT_TRUE(document_.numbering().isValidNumberingListIndex(styles[copied].numberingListIndex()));
    EXPECT_EQ(styles[copied].listLevelIndex(), 2);
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.1.1.", u"1.2.", u""}));
    EXPECT_EQ(document_.numbering().numberingListCount(), 1) << "the style's list and the paragraphs' list are one";
    expectSound(document_);
}

} // namespace
} // namespace velmo::model
