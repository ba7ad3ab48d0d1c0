// HYPERLINK fields: the record an update gives them, the text of an empty link, and when the
// document or the field's code leaves them alone or takes the link away.
#include "field_test_support.h"
#include "model/fields/field_updater.h"
#include "model/history/document_history.h"
#include "model/hyperlinks/hyperlink_info_collection.h"
#include "model/model_test_support.h"
#include "model/sections/section.h"
#include "model/sections/section_headers_footers.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

// Takes the address first and the rest in the order anchor, target, tool tip. The record's braces
// take the anchor before the address, so the helper reorders them.
HyperlinkInfo link(std::u16string uri, std::u16string anchor = {}, std::u16string target = {}, std::u16string toolTip = {})
{
    return HyperlinkInfo{std::move(anchor), std::move(uri), std::move(target), std::move(toolTip)};
}

// Each test gets its own fixture and so its own document. update() appends to the main story, so
// fields from earlier calls in the same test are updated again along with the new ones.
class HyperlinkFieldTest : public ::testing::Test {
protected:
    PieceTable& story() { return document_.mainPieceTable(); }
    // A new FieldUpdater is built for each call, over the main story only.
    void updateAll(UpdateFieldOperationType type = UpdateFieldOperationType::Normal) { FieldUpdater(story()).updateFields(type); }
    /// Builds the markup, updates its fields and tells what the story shows.
    std::u16string update(std::u16string_view markup, UpdateFieldOperationType type = UpdateFieldOperationType::Normal)
    {
        appendFieldMarkup(story(), markup);
        updateAll(type);
        return shownText(story());
    }

    DocumentModel document_;
};

// Each case gets a document of its own, so that its field is field 0 of the story.
TEST_F(HyperlinkFieldTest, TheCodeGivesTheRecordAndAnEmptyResultItsText)
{
    struct Case {
        const char* name;
        std::u16string markup;
        HyperlinkInfo expected;
        std::u16string shown;
    };
    // In the markup, the text between { and | is the field code and the text between | and } is
    // the result. In the second case the literal holds C:\\docs\\a.doc as code, and the record
    // keeps C:\docs\a.doc. An empty result shows the address, or with no address the \l bookmark.
    // The anchor is not added to the shown address: "a.htm" with \l top shows only a.htm.
    const Case cases[] = {
        {"address", u"{HYPERLINK \"http://a.com/x\"|site}", link(u"http://a.com/x"), u"site"},
        {"doubled backslashes are single in the address", u"{HYPERLINK \"C:\\\\docs\\\\a.doc\"|doc}", link(u"C:\\docs\\a.doc"), u"doc"},
        {"every switch", u"{HYPERLINK \"a.htm\" \\l \"top\" \\o \"a tip\" \\t _blank|x}", link(u"a.htm", u"top", u"_blank", u"a tip"), u"x"},
        {"switches in capitals, flags between", u"{HYPERLINK a.htm \\M \\L top \\N|x}", link(u"a.htm", u"top"), u"x"},
        {"the last of a repeated switch", u"{HYPERLINK a.htm \\l one \\l two|x}", link(u"a.htm", u"two"), u"x"},
        {"type name in lower case", u"{hyperlink \"b.htm\"|x}", link(u"b.htm"), u"x"},
        {"empty result shows the address", u"{HYPERLINK \"a.htm\" \\l top|}", link(u"a.htm", u"top"), u"a.htm"},
        {"empty result of a place shows the bookmark", u"{HYPERLINK \\l Intro|}", link(u"", u"Intro"), u"Intro"},
        {"nothing to show", u"{HYPERLINK|}", link(u""), u""},
        {"the formatting switches change nothing", u"{HYPERLINK a.htm \\* Upper \\* MERGEFORMAT|site}", link(u"a.htm"), u"site"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentModel document;
        PieceTable& story = document.mainPieceTable();
        appendFieldMarkup(story, c.markup);
        FieldUpdater(story).updateFields(UpdateFieldOperationType::Normal);
        EXPECT_EQ(shownText(story), c.shown);
        // An ASSERT inside the loop ends the whole test when it fails, so the later cases are not
        // run.
        ASSERT_TRUE(story.isHyperlinkField(0));
        EXPECT_EQ(story.hyperlinkInfo(0), c.expected);
        // The update leaves the field showing its result, not its code.
        EXPECT_FALSE(story.fields()[0].isCodeView());
        expectSound(document);
    }
}

TEST_F(HyperlinkFieldTest, EveryUpdateTypeMakesTheLink)
{
    // Each listed type, with the default field options, makes the same record.
    for (const UpdateFieldOperationType type : {UpdateFieldOperationType::Load, UpdateFieldOperationType::Copy,
                                                UpdateFieldOperationType::Normal, UpdateFieldOperationType::PasteFromIE,
                                                UpdateFieldOperationType::CreateModelForExport}) {
        // The type is traced as its number.
        SCOPED_TRACE(static_cast<int>(type));
        DocumentModel document;
        appendFieldMarkup(document.mainPieceTable(), u"{HYPERLINK a.htm|x}");
        FieldUpdater(document.mainPieceTable()).updateFields(type);
        EXPECT_EQ(document.mainPieceTable().hyperlinkInfo(0), link(u"a.htm"));
    }
    // Pasting with updates switched off leaves the field as it came.
    DocumentModel document;
    // With updateFieldsOnPaste off, the Copy update leaves the empty result unlinked. The Copy
    // case above, with the default options, did make the record.
    document.fieldOptions().updateFieldsOnPaste = false;
    appendFieldMarkup(document.mainPieceTable(), u"{HYPERLINK a.htm|}");
    FieldUpdater(document.mainPieceTable()).updateFields(UpdateFieldOperationType::Copy);
    EXPECT_FALSE(document.mainPieceTable().isHyperlinkField(0));
}

TEST_F(HyperlinkFieldTest, ALoadedDocumentHasItsLinksWithNothingToUndo)
{
    for (const bool updateFields : {true, false}) {
        SCOPED_TRACE(updateFields);
        DocumentModel document;
        // The fields are written between beginSetContent and endSetContent. The flag passed to
        // endSetContent decides whether they are updated.
        document.beginSetContent();
        appendFieldMarkup(document.mainPieceTable(), u"{HYPERLINK a.htm|}");
        // The header has a story of its own. Its field is made a link by the same endSetContent
        // call as the main story's field.
        PieceTable& header = document.createHeader(SectionIndex(0), HeaderFooterType::Odd).pieceTable();
        appendFieldMarkup(header, u"{HYPERLINK \\l top|x}");
        document.endSetContent(DocumentModelChangeType::LoadNewDocument, updateFields);
        EXPECT_EQ(document.mainPieceTable().isHyperlinkField(0), updateFields);
        EXPECT_EQ(header.isHyperlinkField(0), updateFields);
        // Updated, the empty result shows the address; not updated, it stays empty.
        EXPECT_EQ(shownText(document.mainPieceTable()), updateFields ? u"a.htm" : u"");
        // Either way, loading leaves no undo step and the document unmodified.
        EXPECT_FALSE(document.history().canUndo());
        EXPECT_FALSE(document.isModified());
        expectSound(document);
    }
}

TEST_F(HyperlinkFieldTest, ADocumentWithoutHyperlinksLeavesTheFieldAlone)
{
    // With hyperlinks disabled, the update neither fills the empty result nor makes records, and
    // the second field keeps its old result.
    document_.capabilities().hyperlinks = DocumentCapability::Disabled;
    EXPECT_EQ(update(u"{HYPERLINK a.htm|}/{HYPERLINK b.htm|old}"), u"/old");
    EXPECT_EQ(story().hyperlinkInfos().count(), 0);
    document_.capabilities().hyperlinks = DocumentCapability::Enabled;
    // Enabled again, the same update makes both records and fills only the empty result.
    updateAll();
    EXPECT_EQ(shownText(story()), u"a.htm/old");
    EXPECT_EQ(story().hyperlinkInfos().count(), 2);
}

TEST_F(HyperlinkFieldTest, UpdatesFollowTheCodeAndUndoGivesTheOldRecordBack)
{
    // Field 0 is the link. The DATE field after it is not touched by the script.
    appendFieldMarkup(story(), u"x{HYPERLINK \"a.htm\"|}y{DATE \\@ yyyy|z}");
    const std::vector<std::function<void()>> script = {
        [&] { updateAll(); },
        // The code now names another place: the record follows, the text stays.
        [&] {
            BatchUpdateScope step(document_);
            // The position one before the result's start is the code-end mark. Inserting there
            // puts the switch at the end of the code: HYPERLINK "a.htm" \l top.
            story().insertText(story().fields()[0].resultStartLogPosition() - 1, u" \\l top");
            updateAll();
            step.commit();
        },
        // The code is no link any more: the record goes with the old result.
        [&] {
            BatchUpdateScope step(document_);
            const Field& field = story().fields()[0];
            // The code text runs from just after the code-start mark to just before the code-end
            // mark, so its length is resultStart - start - 2. The whole code text is replaced
            // while both marks stay.
            story().replaceText(field.startLogPosition() + 1, field.resultStartLogPosition() - field.startLogPosition() - 2,
                                u"DOCVARIABLE none");
            updateAll();
            step.commit();
        },
    };
    expectScriptRetracesDumps(document_, script);
    EXPECT_FALSE(story().isHyperlinkField(0));
    // Each step is one undo step. One undo brings back the record of the second step, and a second
    // undo brings back the record of the first.
    document_.history().undo();
    EXPECT_EQ(story().hyperlinkInfo(0), link(u"a.htm", u"top"));
    // The result still holds the address text from the first update; only the record changed in
    // the second step.
    EXPECT_EQ(fieldResultText(story(), story().fields()[0]), u"a.htm");
    document_.history().undo();
    EXPECT_EQ(story().hyperlinkInfo(0), link(u"a.htm"));
}

TEST_F(HyperlinkFieldTest, AnUpdateShowsTheResultOfALinkShownAsCode)
{
    appendFieldMarkup(story(), u"{HYPERLINK a.htm|site}");
    // The field is put in code view before the update.
    story().toggleFieldCodes(story().fields()[0]);
    updateAll();
    EXPECT_FALSE(story().fields()[0].isCodeView());
    // An unchanged link makes no step of its own beyond the code view.
    const int32_t steps = document_.history().count();
    updateAll();
    EXPECT_EQ(document_.history().count(), steps);
}

} // namespace
} // namespace velmo::model
