// Range permissions of a story: creating, deleting and listing them.
#include "model/story/piece_table.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/protection/range_permission_collection.h"
#include "model/protection/range_permission_history_items.h"

#include <algorithm>

namespace velmo::model {

RangePermission& PieceTable::createRangePermission(DocumentLogPosition position, int32_t length, const RangePermissionInfo& info)
{
    if (position.value() < 0)
        throw core::EditorException::invalidValue(position.value(), "position");
    if (length < 0)
        throw core::EditorException::invalidValue(length, "length");
    const DocumentLogPosition storyEnd = documentEndLogPosition();
    const DocumentLogPosition start = std::min(position, storyEnd);
    const DocumentLogPosition end(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(position.value()) + length, storyEnd.value())));
    auto permission = std::make_unique<RangePermission>(*this, start, end, info);
    RangePermission& created = *permission;
    BatchUpdateScope batch(*documentModel_);
    documentModel_->history().execute(std::make_unique<InsertRangePermissionHistoryItem>(*this, std::move(permission)));
    batch.commit();
    return created;
}

void PieceTable::deleteRangePermission(int32_t index)
{
    if (index < 0 || index >= rangePermissions_->count())
        throw core::EditorException::invalidValue(index, "index");
    BatchUpdateScope batch(*documentModel_);
    documentModel_->history().execute(std::make_unique<DeleteRangePermissionHistoryItem>(*this, index));
    batch.commit();
}

std::vector<RangePermission*> PieceTable::entireRangePermissions(DocumentLogPosition start, int32_t length) const
{
    return rangePermissions_->entireIntervals(start, length);
}

void PieceTable::deleteRangePermissionsInside(DocumentLogPosition start, DocumentLogPosition end)
{
    // From the last: the indices of those not yet looked at stay valid.
    for (int32_t index = rangePermissions_->count() - 1; index >= 0; --index) {
        if (RangePermissionCollection::isDeletedWith((*rangePermissions_)[index], start, end))
            deleteRangePermission(index);
    }
}

} // namespace velmo::model
