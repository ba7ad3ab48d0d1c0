/*
 * Runs a composite as one step: any child's flag is its flag, redo replays the children in order
 * and undo in reverse, so each child is undone against the state it left behind.
 */
#include "model/history/history_item.h"

#include <algorithm>

namespace velmo::model {

bool CompositeHistoryItem::changesModified() const
{
    return std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item->changesModified(); });
}

bool CompositeHistoryItem::needsStoreSelection() const
{
    return std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item->needsStoreSelection(); });
}

bool CompositeHistoryItem::contains(const HistoryItem* item) const noexcept
{
    return std::any_of(items_.begin(), items_.end(), [item](const auto& child) { return child.get() == item; });
}

void CompositeHistoryItem::redoCore()
{
    for (const auto& item : items_)
        item->redo();
}

void CompositeHistoryItem::undoCore()
{
    for (auto item = items_.rbegin(); item != items_.rend(); ++item)
        (*item)->undo();
}

void CompositeHistoryItem::rollBackTo(size_t count)
{
    // With five items, rollBackTo(2) undoes the fifth, fourth and third items in that order and
    // drops them. A count at or above the size changes nothing.
    while (items_.size() > count) {
        items_.back()->undo();
        items_.pop_back();
    }
}

} // namespace velmo::model
