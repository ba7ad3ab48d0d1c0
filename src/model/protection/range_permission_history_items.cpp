#include "model/protection/range_permission_history_items.h"

#include "model/document_model.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"

namespace velmo::model {

namespace {

/// The view redraws the permission's runs (it may shade editable ranges).
void notePermissionChange(PieceTable& pieceTable, const RangePermission& permission)
{
    DocumentModel& document = pieceTable.documentModel();
    document.resetMerging();
    document.applyChangesCore(pieceTable, DocumentModelChangeActions::Redraw, permission.startBoundary().runIndex(),
                              permission.endBoundary().runIndex());
}

} // namespace

InsertRangePermissionHistoryItem::InsertRangePermissionHistoryItem(PieceTable& pieceTable,
                                                                   std::unique_ptr<RangePermission> permission) noexcept
    : HistoryItem(pieceTable), permission_(permission.get()), undone_(std::move(permission))
{
}

InsertRangePermissionHistoryItem::~InsertRangePermissionHistoryItem() = default;

void InsertRangePermissionHistoryItem::redoCore()
{
    RangePermissionCollection& permissions = pieceTable_.rangePermissions();
    if (index_ < 0)
        index_ = permissions.insert(std::move(undone_));
    else
        permissions.insertAt(index_, std::move(undone_));
    notePermissionChange(pieceTable_, *permission_);
}

void InsertRangePermissionHistoryItem::undoCore()
{
    notePermissionChange(pieceTable_, *permission_);
    index_ = pieceTable_.rangePermissions().indexOf(*permission_);
    undone_ = pieceTable_.rangePermissions().take(index_);
}

DeleteRangePermissionHistoryItem::~DeleteRangePermissionHistoryItem() = default;

void DeleteRangePermissionHistoryItem::redoCore()
{
    notePermissionChange(pieceTable_, pieceTable_.rangePermissions()[index_]);
    deleted_ = pieceTable_.rangePermissions().take(index_);
}

void DeleteRangePermissionHistoryItem::undoCore()
{
    const RangePermission& restored = *deleted_;
    pieceTable_.rangePermissions().insertAt(index_, std::move(deleted_));
    notePermissionChange(pieceTable_, restored);
}

} // namespace velmo::model
