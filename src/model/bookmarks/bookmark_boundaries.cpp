#include "model/bookmarks/bookmark_boundaries.h"

#include "model/bookmarks/bookmark.h"
#include "model/bookmarks/bookmark_collection.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"

#include <algorithm>
#include <tuple>

namespace velmo::model {

namespace {

template <typename Collection, typename Filter>
std::vector<BookmarkBoundary> intervalBoundaries(const Collection& intervals, Filter include)
{
    std::vector<BookmarkBoundary> result;
    result.reserve(static_cast<size_t>(intervals.count()) * 2);
    for (int32_t index = 0; index < intervals.count(); ++index) {
        const auto& interval = intervals[index];
        if (!include(interval))
            continue;
        result.push_back({interval.start(), BookmarkBoundary::Kind::Start, index});
        result.push_back({interval.end(), BookmarkBoundary::Kind::End, index});
    }
    const auto rank = [&intervals](const BookmarkBoundary& boundary) {
        if (boundary.kind == BookmarkBoundary::Kind::Start)
            return 1;
        return intervals[boundary.bookmarkIndex].length() == 0 ? 2 : 0;
    };
    std::sort(result.begin(), result.end(), [&](const BookmarkBoundary& a, const BookmarkBoundary& b) {
        return std::make_tuple(a.position, rank(a), a.bookmarkIndex) < std::make_tuple(b.position, rank(b), b.bookmarkIndex);
    });
    return result;
}

} // namespace

std::vector<BookmarkBoundary> bookmarkBoundaries(const PieceTable& pieceTable, bool includeHidden)
{
    return intervalBoundaries(pieceTable.bookmarkCollection(),
                              [includeHidden](const Bookmark& bookmark) { return includeHidden || !bookmark.isHidden(); });
}

std::vector<BookmarkBoundary> rangePermissionBoundaries(const PieceTable& pieceTable)
{
    return intervalBoundaries(pieceTable.rangePermissions(), [](const RangePermission&) { return true; });
}

} // namespace velmo::model
