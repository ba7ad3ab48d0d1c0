#pragma once

#include "model/bookmarks/document_interval_collection.h"
#include "model/protection/range_permission.h"

namespace velmo::model {

/// The range permissions of one story, sorted by position.
class RangePermissionCollection final : public DocumentIntervalCollection<RangePermission> {};

} // namespace velmo::model
