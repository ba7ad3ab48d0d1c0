/*
 * Runs the redo and undo steps of the numbering history items. Adding a list moves ownership of
 * the list between the item and the document's numbering, and a paragraph numbering change
 * reapplies the stored new or old list reference through the piece table.
 */
#include "model/numbering/numbering_history_items.h"

#include "model/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/story/piece_table.h"

namespace velmo::model {

AddAbstractNumberingListHistoryItem::~AddAbstractNumberingListHistoryItem() = default;

void AddAbstractNumberingListHistoryItem::redoCore()
{
    // After redo list_ is empty; undo fills it again by popping the document's last abstract list.
    pieceTable_.documentModel().numbering().appendAbstractNumberingListCore(std::move(list_));
}

void AddAbstractNumberingListHistoryItem::undoCore()
{
    // Takes back the last list, which is this item's list only if every list appended after it has
    // already been undone.
    list_ = pieceTable_.documentModel().numbering().removeLastAbstractNumberingListCore();
}

AddNumberingListHistoryItem::~AddNumberingListHistoryItem() = default;

void AddNumberingListHistoryItem::redoCore()
{
    pieceTable_.documentModel().numbering().appendNumberingListCore(std::move(list_));
}

void AddNumberingListHistoryItem::undoCore()
{
    list_ = pieceTable_.documentModel().numbering().removeLastNumberingListCore();
}

void ParagraphNumberingChangedHistoryItem::redoCore()
{
    // Redo and undo differ only in which reference they pass for the same paragraph.
    pieceTable_.setParagraphNumberingCore(paragraphIndex_, newReference_.numberingListIndex, newReference_.listLevelIndex);
}

void ParagraphNumberingChangedHistoryItem::undoCore()
{
    pieceTable_.setParagraphNumberingCore(paragraphIndex_, oldReference_.numberingListIndex, oldReference_.listLevelIndex);
}

} // namespace velmo::model
