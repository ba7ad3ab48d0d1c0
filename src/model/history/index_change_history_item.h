#pragma once

#include "model/formatting/unique_items_cache.h"
#include "model/history/history_item.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace velmo::model {

/// An undoable move of one stored index (a record in one of the document's caches, a style, a
/// frame) between two values. `Apply(index)` sets the index and reports the change; redo applies
/// the new value, undo the old one. Whatever `Apply` refers to outlives the history's items.
template <typename Apply>
class IndexChangeHistoryItem final : public HistoryItem {
public:
    IndexChangeHistoryItem(PieceTable& pieceTable, int32_t oldIndex, int32_t newIndex, Apply apply)
        : HistoryItem(pieceTable), apply_(std::move(apply)), oldIndex_(oldIndex), newIndex_(newIndex)
    {
    }

protected:
    void undoCore() override { apply_(oldIndex_); }
    void redoCore() override { apply_(newIndex_); }

private:
    Apply apply_;
    int32_t oldIndex_;
    int32_t newIndex_;
};

/// Executes `item` as one undoable step inside a batch update of its own (nested in the caller's).
void executeInOwnBatch(PieceTable& pieceTable, std::unique_ptr<HistoryItem> item);

/// Records that an index moves from `oldIndex` to `newIndex` as one undoable step, `apply` doing
/// the move both ways (see IndexChangeHistoryItem). Equal indices record nothing.
template <typename Apply>
void recordIndexChange(PieceTable& pieceTable, int32_t oldIndex, int32_t newIndex, Apply apply)
{
    if (newIndex == oldIndex)
        return;
    executeInOwnBatch(pieceTable,
                      std::make_unique<IndexChangeHistoryItem<Apply>>(pieceTable, oldIndex, newIndex, std::move(apply)));
}

/// The index of the record that `change` makes of a copy of `cache[index]`, stored in `cache`;
/// `index` itself when the change leaves the record as it was.
template <typename Info, typename Change>
[[nodiscard]] int32_t storeChangedRecord(UniqueItemsCache<Info>& cache, int32_t index, Change&& change)
{
    Info changed = cache[index];
    change(changed);
    return cache.add(changed);
}

/// Copies the cached record at `index`, lets `change` alter it, stores the result in `cache` and
/// records the move of the index as one undoable step (recordIndexChange).
template <typename Info, typename Change, typename Apply>
void changeCachedRecord(PieceTable& pieceTable, UniqueItemsCache<Info>& cache, int32_t index, Change&& change, Apply apply)
{
    recordIndexChange(pieceTable, index, storeChangedRecord(cache, index, change), std::move(apply));
}

} // namespace velmo::model
