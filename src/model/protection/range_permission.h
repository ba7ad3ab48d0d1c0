#pragma once

#include "model/bookmarks/bookmark_base.h"

#include <string>
#include <utility>

namespace velmo::model {

/// Who may edit a range while the document is protected: a user, a group, or both.
struct RangePermissionInfo {
    std::u16string userName;
    std::u16string group;

    bool operator==(const RangePermissionInfo&) const = default;
};

/// An interval of a story that the user or group of its info may edit under protection. It
/// follows edits exactly as a bookmark does.
class RangePermission final : public BookmarkBase {
public:
    RangePermission(const PieceTable& pieceTable, DocumentLogPosition start, DocumentLogPosition end, RangePermissionInfo info)
        : BookmarkBase(pieceTable, start, end), info_(std::move(info))
    {
    }

    [[nodiscard]] const RangePermissionInfo& info() const noexcept { return info_; }
    [[nodiscard]] const std::u16string& userName() const noexcept { return info_.userName; }
    [[nodiscard]] const std::u16string& group() const noexcept { return info_.group; }

private:
    RangePermissionInfo info_;
};

} // namespace velmo::model
