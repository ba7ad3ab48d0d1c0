/*
 * Tests the document model's list of stories, its batch updates and its path for reader content.
 * pieceTables returns the main story, header and footer stories and note stories in document
 * order, and leaves out stories that are no longer referenced unless asked for all of them.
 * BatchUpdateScope locks updates so that listeners get one begin, one end and one change notice
 * for the whole batch. The batch also becomes one undo step, and a batch left without a commit is
 * rolled back. beginSetContent and endSetContent replace the content outside the history, so
 * loading leaves nothing to undo.
 */
#include "model/document_model.h"

#include "core/editor_exception.h"
#include "model/document_dump.h"
#include "model/document_model_deferred_changes.h"
#include "model/document_model_listener.h"
#include "model/history/document_history.h"
#include "model/sections/section.h"
#include "model/sections/section_headers_footers.h"
#include "model/story/content_type.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model_test_support.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmo::model {
namespace {

TEST(DocumentModelStoriesTest, StoriesAreListedInDocumentOrderAndOnlyWhileReferenced)
{
    DocumentModel document;
    PieceTable& main = document.mainPieceTable();
    main.insertText(DocumentLogPosition(0), u"body");
    // Splitting at position 2 makes two sections, so the footer belongs to section 0 and the
    // header to section 1.
    document.insertSection(DocumentLogPosition(2));
    SectionFooter& footer = document.createFooter(SectionIndex(0), HeaderFooterType::Odd);
    SectionHeader& header = document.createHeader(SectionIndex(1), HeaderFooterType::First);
    // Section 1's footer is linked to the previous one, so the expected list holds only one footer
    // story.
    SectionHeadersFooters(document, SectionIndex(1), ContentTypeKind::Footer).linkToPrevious(HeaderFooterType::Odd);
    header.pieceTable().insertText(DocumentLogPosition(0), u"head");
    InputPosition position = main.createInputPosition(DocumentLogPosition(5));
    NoteContentTypeBase& endNote = document.insertNote(position, RunKind::EndNote);
    // Both notes are inserted at the same input position, and the expected order below puts the
    // footnote's story before the endnote's.
    NoteContentTypeBase& footNote = document.insertNote(position, RunKind::FootNote);
    footNote.pieceTable().insertText(DocumentLogPosition(0), u"a note");

    const std::vector<PieceTable*> expected{&main, &footer.pieceTable(), &header.pieceTable(), &footNote.pieceTable(),
                                            &endNote.pieceTable()};
    EXPECT_EQ(document.pieceTables(), expected);
    // A note's story reports the section that holds its reference, here section 1, while the
    // footer reports the section it was created for.
    EXPECT_EQ(footNote.lookupSectionIndexByParagraphIndex(ParagraphIndex(0)), SectionIndex(1));
    EXPECT_EQ(footer.lookupSectionIndexByParagraphIndex(ParagraphIndex(0)), SectionIndex(0));
    expectSound(document);

    // Undoing the reference mark (after the note's text) leaves the note's story unreferenced.
    document.history().undo();
    EXPECT_TRUE(footNote.pieceTable().isEmpty());
    document.history().undo();
    EXPECT_FALSE(footNote.isReferenced());
    // The unreferenced note story is left out by default but still counted when all stories are
    // requested with true.
    EXPECT_EQ(document.pieceTables().size(), 4u);
    EXPECT_EQ(document.pieceTables(true).size(), 5u);
    document.history().redo();
    document.history().redo();
    EXPECT_TRUE(footNote.isReferenced());
    EXPECT_EQ(footNote.pieceTable().storyText(), u"a note\r");
    // After redo, the dump must again show the footnote's reference run.
    EXPECT_NE(dumpDocument(document).find("    FootNoteRun note=0"), std::string::npos) << dumpDocument(document);
    expectSound(document);

    document.clearDocument();
    // After clearing, only the main story remains, even when unreferenced stories are counted.
    EXPECT_EQ(document.pieceTables(true).size(), 1u);
    expectSound(document);
}

TEST(DocumentModelBatchTest, ChangesAreReportedOnceAtTheOutermostEnd)
{
    // Counts each notification so the test can check that a batch reports everything once.
    struct Recorder final : IDocumentModelListener {
        int begins = 0;
        int ends = 0;
        int contentChanges = 0;
        int modifiedChanges = 0;
        int sectionChanges = 0;
        void onSectionInserted(SectionIndex) override { ++sectionChanges; }
        void onSectionRemoved(SectionIndex) override { ++sectionChanges; }
        void onBeginDocumentUpdate() override { ++begins; }
        void onEndDocumentUpdate(DocumentModelChangeActions) override { ++ends; }
        void onContentChanged() override { ++contentChanges; }
        void onModifiedChanged() override { ++modifiedChanges; }
    } recorder;
    DocumentModel document;
    document.addListener(recorder);
    {
        BatchUpdateScope batch(document);
        document.mainPieceTable().insertText(DocumentLogPosition(0), u"one");
        document.mainPieceTable().insertParagraph(DocumentLogPosition(3));
        document.insertSection(DocumentLogPosition(1));
        // Inside the batch the document is update-locked, and no listener has been told that the
        // update ended.
        EXPECT_EQ(recorder.ends, 0);
        EXPECT_TRUE(document.isUpdateLocked());
        batch.commit();
    }
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.contentChanges, 1);
    EXPECT_EQ(recorder.modifiedChanges, 1);
    EXPECT_TRUE(document.isModified());
    // Three edits of different kinds become a single step because the batch groups them.
    EXPECT_EQ(document.history().count(), 1) << "one batch is one undo step";
    document.history().undo();
    EXPECT_FALSE(document.isModified());
    // Undo returns to the unmodified state, and that return is announced as a second modified
    // change.
    EXPECT_EQ(recorder.modifiedChanges, 2);
    EXPECT_EQ(recorder.sectionChanges, 2) << "inserted, then removed by undo";
    document.removeListener(recorder);
}

TEST(DocumentModelBatchTest, AFailureInsideABatchRollsItsStepsBack)
{
    DocumentModel document;
    PieceTable& story = document.mainPieceTable();
    story.insertText(DocumentLogPosition(0), u"keep");
    EXPECT_THROW(
        {
            BatchUpdateScope batch(document);
            story.insertText(DocumentLogPosition(4), u" more");
            story.insertParagraph(DocumentLogPosition(2));
            story.deleteContent(DocumentLogPosition(0), 100);
            batch.commit();
        },
        core::EditorException);
    // The scope also rolls back the two earlier edits, so the story is as it was before the batch
    // and the lock is released.
    EXPECT_EQ(story.storyText(), u"keep\r");
    EXPECT_FALSE(document.isUpdateLocked());
    expectSound(document);
}

TEST(DocumentModelBatchTest, ListenersHearWhichMainStoryRunsChangedEvenWhenTheBatchFails)
{
    struct Recorder final : IDocumentModelListener {
        std::vector<std::pair<int32_t, int32_t>> runRanges;
        void onDocumentChangesCollected(const DocumentModelDeferredChanges& changes) override
        {
            // Each collected change carries the first and last main-story run indices that it
            // touched.
            runRanges.emplace_back(changes.changeStart.value(), changes.changeEnd.value());
        }
    } recorder;
    DocumentModel document;
    PieceTable& story = document.mainPieceTable();
    story.insertText(DocumentLogPosition(0), u"one");
    story.insertParagraph(DocumentLogPosition(3));
    story.insertText(DocumentLogPosition(4), u"two");
    document.addListener(recorder);
    // With "one", a paragraph mark and "two", position 5 falls inside "two", which is run 2, and
    // this single edit makes the first report.
    story.insertText(DocumentLogPosition(5), u"x"); // into the second paragraph's text run
    EXPECT_THROW(
        {
            BatchUpdateScope batch(document);
            story.insertText(DocumentLogPosition(0), u"y");
            story.deleteContent(DocumentLogPosition(0), 100);
            batch.commit();
        },
        core::EditorException);
    document.removeListener(recorder);
    // One report comes from the single edit and one from the failed batch.
    ASSERT_EQ(recorder.runRanges.size(), 2u);
    const auto [first, last] = recorder.runRanges[0];
    EXPECT_EQ(first, 2) << "the text run of the second paragraph";
    EXPECT_LE(first, last);
    // The end of the range still lies in the second paragraph.
    EXPECT_EQ(story.run(RunIndex(last)).paragraph().index(), ParagraphIndex(1));
    EXPECT_EQ(recorder.runRanges[1].first, 0) << "the rolled-back insertion is reported too";
}

TEST(DocumentModelSetContentTest, ReaderContentIsNotUndoableAndLeavesTheDocumentUnmodified)
{
    DocumentModel document;
    document.mainPieceTable().insertText(DocumentLogPosition(0), u"old");
    // beginSetContent empties the document down to one paragraph mark and drops the earlier "old"
    // text.
    document.beginSetContent();
    PieceTable& story = document.mainPieceTable();
    EXPECT_EQ(story.storyText(), u"\r");
    // The plain-text insertion turns both "\r\n" and "\n" into paragraph marks, as the story text
    // below shows.
    story.insertPlainText(DocumentLogPosition(0), u"line 1\r\nline 2\nline 3");
    document.endSetContent(DocumentModelChangeType::LoadNewDocument);
    EXPECT_EQ(story.storyText(), u"line 1\rline 2\rline 3\r");
    // Reader content bypasses the history, so there is nothing to undo and the document stays
    // unmodified.
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_FALSE(document.isModified());
    expectSound(document);
    // The dump is compared with a stored golden file, so any change to the model's structure shows
    // up.
    velmo::testing::expectMatchesGolden(dumpDocument(document), "model/golden/three_lines_read_by_a_reader.txt");
}

} // namespace
} // namespace velmo::model
