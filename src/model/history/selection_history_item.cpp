/*
 * Remembers and restores selections for undo. A SelectionHistoryItem captures the document's
 * selection on its first execution, and later restores it only while the captured story is the
 * active one. EditorCompositeHistoryItem places an action's items between two such items. Redo
 * restores the selection from before the action, replays the items, then restores the selection
 * from after it. Undo runs the mirror order.
 */
#include "model/history/selection_history_item.h"

#include "model/document_model.h"

namespace velmo::model {

SelectionHistoryItem::SelectionHistoryItem(DocumentModel& documentModel)
    : HistoryItem(documentModel.selection().pieceTable()), documentModel_(documentModel)
{
}

void SelectionHistoryItem::redoCore()
{
    if (captured_) {
        restore();
        return;
    }
    const Selection& selection = documentModel_.selection();
    story_ = &selection.pieceTable();
    items_ = selection.items();
    captured_ = true;
}

void SelectionHistoryItem::restore()
{
    // The stored ranges belong to the captured story, so they are not applied while another story
    // is active.
    if (!captured_ || &documentModel_.activePieceTable() != story_)
        return;
    documentModel_.selection().setItems(*story_, items_);
}

EditorCompositeHistoryItem::EditorCompositeHistoryItem(DocumentModel& documentModel)
    : CompositeHistoryItem(documentModel.mainPieceTable()), selectionBefore_(documentModel), selectionAfter_(documentModel)
{
    // The snapshot is taken here, so the composite must be built before the action changes any
    // text or the selection.
    selectionBefore_.execute();
}

void EditorCompositeHistoryItem::captureSelectionAfter()
{
    selectionAfter_.execute();
}

void EditorCompositeHistoryItem::undoCore()
{
    // This is asked once of the children. If none of them wants the selection kept, neither
    // snapshot is touched.
    const bool storesSelection = needsStoreSelection();
    if (storesSelection)
        selectionAfter_.undo();
    CompositeHistoryItem::undoCore();
    if (storesSelection)
        selectionBefore_.undo();
}

void EditorCompositeHistoryItem::redoCore()
{
    const bool storesSelection = needsStoreSelection();
    if (storesSelection)
        selectionBefore_.redo();
    CompositeHistoryItem::redoCore();
    if (storesSelection)
        selectionAfter_.redo();
}

} // namespace velmo::model
