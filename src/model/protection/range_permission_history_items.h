#pragma once

#include "model/history/history_item.h"
#include "model/protection/range_permission.h"

#include <cstdint>
#include <memory>

namespace velmo::model {

/// Adds a new range permission to its story's collection. Undo takes the same object out again
/// and redo puts it back where it was.
class InsertRangePermissionHistoryItem final : public HistoryItem {
public:
    InsertRangePermissionHistoryItem(PieceTable& pieceTable, std::unique_ptr<RangePermission> permission) noexcept;
    ~InsertRangePermissionHistoryItem() override;

protected:
    void undoCore() override;
    void redoCore() override;

private:
    RangePermission* permission_;               // in the story's collection while done
    std::unique_ptr<RangePermission> undone_;   // owned until first done, and while undone
    int32_t index_ = -1;                        // its place in the collection; -1 until first done
};

/// Removes the range permission at an index of the story's collection, keeping it for undo.
class DeleteRangePermissionHistoryItem final : public HistoryItem {
public:
    DeleteRangePermissionHistoryItem(PieceTable& pieceTable, int32_t index) noexcept : HistoryItem(pieceTable), index_(index) {}
    ~DeleteRangePermissionHistoryItem() override;

protected:
    void undoCore() override;
    void redoCore() override;

private:
    int32_t index_;
    std::unique_ptr<RangePermission> deleted_; // owned while done
};

} // namespace velmo::model
