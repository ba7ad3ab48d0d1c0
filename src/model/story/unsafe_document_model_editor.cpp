/*
 * Each step builds history items for the editor's piece table and executes them through the owning
 * document's history. Only deleteRuns does work before that, and deleteSections executes one item
 * per section.
 */
#include "model/story/unsafe_document_model_editor.h"

#include "model/document_model.h"
#include "model/fields/field_history_items.h"
#include "model/history/document_history.h"
#include "model/story/paragraph_history_items.h"
#include "model/story/piece_table.h"
#include "model/story/run_history_items.h"

namespace velmo::model {

void UnsafeDocumentModelEditor::deleteRuns(ParagraphIndex paragraphIndex, RunIndex firstRunIndex, int32_t count)
{
    // Fields are handled while the runs still exist. The range is inclusive, so first run 5 with
    // count 3 passes 5 and 7.
    removeFieldsLosingMarks(pieceTable_, firstRunIndex, firstRunIndex + (count - 1));
    pieceTable_.documentModel().history().execute(
        std::make_unique<SimpleTextRunsDeletedHistoryItem>(pieceTable_, paragraphIndex, firstRunIndex, count));
}

void UnsafeDocumentModelEditor::mergeParagraphs(ParagraphIndex firstParagraphIndex, bool useFirstParagraphStyle)
{
    pieceTable_.documentModel().history().execute(
        std::make_unique<MergeParagraphsHistoryItem>(pieceTable_, firstParagraphIndex, useFirstParagraphStyle));
}

void UnsafeDocumentModelEditor::insertSection(SectionIndex sectionIndex, ParagraphIndex lastParagraphIndex)
{
    pieceTable_.documentModel().history().execute(
        std::make_unique<SectionInsertedHistoryItem>(pieceTable_, sectionIndex, lastParagraphIndex));
}

void UnsafeDocumentModelEditor::deleteSections(SectionIndex firstSectionIndex, int32_t count)
{
    // Every item names firstSectionIndex, so the loop relies on the following section taking that
    // index after each removal. A count of 0 or less executes nothing.
    for (int32_t deleted = 0; deleted < count; ++deleted)
        pieceTable_.documentModel().history().execute(std::make_unique<SectionsDeletedHistoryItem>(pieceTable_, firstSectionIndex));
}

void UnsafeDocumentModelEditor::replaceParagraphRunWithSectionRun(RunIndex runIndex)
{
    pieceTable_.documentModel().history().execute(std::make_unique<MarkRunReplacedHistoryItem>(pieceTable_, runIndex, RunKind::Section));
}

void UnsafeDocumentModelEditor::replaceSectionRunWithParagraphRun(RunIndex runIndex)
{
    pieceTable_.documentModel().history().execute(std::make_unique<MarkRunReplacedHistoryItem>(pieceTable_, runIndex, RunKind::Paragraph));
}

} // namespace velmo::model
