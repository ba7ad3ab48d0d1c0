/*
 * Keeps an interval of one story as two DocumentIntervalBoundary values, each holding a log
 * position with the run it falls in and that run's start. The constructor resolves both positions
 * through the piece table; every run notification is passed to start and then to end, so both
 * follow the same edit, and the paragraph index is read from the run only when a position is
 * resolved.
 */
#include "model/bookmarks/bookmark_base.h"

#include "core/editor_exception.h"
#include "model/story/piece_table.h"

namespace velmo::model {

namespace {

DocumentIntervalBoundary boundaryAt(const PieceTable& pieceTable, DocumentLogPosition logPosition)
{
    const DocumentModelPosition position = pieceTable.findPosition(logPosition);
    return DocumentIntervalBoundary(logPosition, position.runIndex, position.runStartLogPosition);
}

} // namespace

BookmarkBase::BookmarkBase(const PieceTable& pieceTable, DocumentLogPosition start, DocumentLogPosition end)
    : pieceTable_(&pieceTable), start_(boundaryAt(pieceTable, start)), end_(boundaryAt(pieceTable, end))
{
    // Both boundaries are already resolved when this check runs; an end before the start throws
    // with the end's value.
    if (end < start)
        throw core::EditorException::invalidValue(end.value(), "end");
}

DocumentModelPosition BookmarkBase::resolve(const DocumentIntervalBoundary& boundary) const
{
    DocumentModelPosition position;
    position.pieceTable = pieceTable_;
    position.logPosition = boundary.logPosition();
    position.runIndex = boundary.runIndex();
    position.runStartLogPosition = boundary.runStartLogPosition();
    // The paragraph comes from the boundary's run at call time, so the boundary's run index must
    // be current for the piece table.
    position.paragraphIndex = pieceTable_->run(boundary.runIndex()).paragraph().index();
    return position;
}

DocumentModelPosition BookmarkBase::startPosition() const
{
    return resolve(start_);
}

DocumentModelPosition BookmarkBase::endPosition() const
{
    return resolve(end_);
}

void BookmarkBase::onRunInserted(RunIndex runIndex, int32_t length, int32_t notificationId)
{
    start_.onRunInserted(runIndex, length, notificationId);
    end_.onRunInserted(runIndex, length, notificationId);
}

void BookmarkBase::onRunRemoved(RunIndex runIndex, int32_t length, int32_t notificationId)
{
    start_.onRunRemoved(runIndex, length, notificationId);
    end_.onRunRemoved(runIndex, length, notificationId);
}

void BookmarkBase::onRunSplit(RunIndex runIndex, int32_t offset) noexcept
{
    start_.onRunSplit(runIndex, offset);
    end_.onRunSplit(runIndex, offset);
}

void BookmarkBase::onRunJoined(RunIndex runIndex, int32_t headLength) noexcept
{
    start_.onRunJoined(runIndex, headLength);
    end_.onRunJoined(runIndex, headLength);
}

void BookmarkBase::onRunLengthChanged(RunIndex runIndex, int32_t delta, int32_t newLength) noexcept
{
    start_.onRunLengthChanged(runIndex, delta, newLength);
    end_.onRunLengthChanged(runIndex, delta, newLength);
}

} // namespace velmo::model
