#include "model/bookmarks/bookmark_integrity.h"

#include "model/bookmarks/bookmark.h"
#include "model/bookmarks/bookmark_collection.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"

namespace velmo::model {

namespace {

void checkBoundary(const PieceTable& pieceTable, const DocumentIntervalBoundary& boundary, const std::string& name,
                   std::vector<std::string>& problems)
{
    const RunIndex runIndex = boundary.runIndex();
    if (runIndex.value() < 0 || runIndex.value() >= pieceTable.runCount()) {
        problems.push_back(name + " names run " + std::to_string(runIndex.value()) + ", which the story lacks");
        return;
    }
    if (pieceTable.runLogPosition(runIndex) != boundary.runStartLogPosition())
        problems.push_back(name + " has a stale run start " + std::to_string(boundary.runStartLogPosition().value()));
    if (boundary.offset() < 0 || boundary.offset() >= pieceTable.run(runIndex).length())
        problems.push_back(name + " lies outside its run (offset " + std::to_string(boundary.offset()) + ")");
}

template <typename Collection>
void checkIntervals(const PieceTable& pieceTable, const Collection& intervals, const std::string& kind,
                    std::vector<std::string>& problems)
{
    for (int32_t index = 0; index < intervals.count(); ++index) {
        const auto& interval = intervals[index];
        const std::string name = kind + " " + std::to_string(index);
        if (&interval.pieceTable() != &pieceTable)
            problems.push_back(name + " belongs to another story");
        checkBoundary(pieceTable, interval.startBoundary(), name + " start", problems);
        checkBoundary(pieceTable, interval.endBoundary(), name + " end", problems);
        if (interval.end() < interval.start() || interval.end() > pieceTable.documentEndLogPosition())
            problems.push_back(name + " spans " + std::to_string(interval.start().value()) + ".." +
                               std::to_string(interval.end().value()) + " in a story ending at " +
                               std::to_string(pieceTable.documentEndLogPosition().value()));
        // Ends may fall out of order when a deletion pulls starts together; starts never do.
        if (index > 0 && intervals[index - 1].start() > interval.start())
            problems.push_back(name + " is out of position order");
    }
}

} // namespace

std::vector<std::string> findBookmarkProblems(const PieceTable& pieceTable)
{
    std::vector<std::string> problems;
    checkIntervals(pieceTable, pieceTable.bookmarkCollection(), "bookmark", problems);
    checkIntervals(pieceTable, pieceTable.rangePermissions(), "range permission", problems);
    return problems;
}

} // namespace velmo::model
