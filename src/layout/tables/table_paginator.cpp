#include "layout/tables/table_paginator.h"

#include "layout/formatter/floating_object_anchor_observer.h"
#include "layout/pages/page_controller.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// A row breaks into at most this many parts; the rest of a longer one goes past the bottom of
/// the last column it reaches (a guard against a row that never gets smaller).
constexpr int32_t kMaxRowParts = 10000;

[[nodiscard]] std::vector<size_t> allBlocks(const TableStripRow& row)
{
    std::vector<size_t> cursor;
    cursor.reserve(row.cells.size());
    for (const TableStripCell& cell : row.cells)
        cursor.push_back(cell.blocks.size());
    return cursor;
}

/// How tall the rest of a row is from `from` on, as a later part.
[[nodiscard]] int32_t remainingHeight(const TableStripRow& row, const std::vector<size_t>& from)
{
    int32_t content = 0;
    for (size_t cell = 0; cell < row.cells.size(); ++cell) {
        const std::vector<CellContentBlock>& blocks = row.cells[cell].blocks;
        if (from[cell] < blocks.size())
            content = std::max(content, blocks.back().bottom - blocks[from[cell]].top);
    }
    return row.topIndent + content + row.bottomIndent;
}

/// How far back a merged cell's part looks for the part above it: past one row's cells.
constexpr size_t kMergeLookBack = 256;

/// The area of the cell above, in the same place, ending where `area`'s part begins; null when
/// the column has none (the merge went on from the previous column).
[[nodiscard]] TableCellArea* mergedAreaAbove(Column& column, const TableCellArea& area, int32_t top)
{
    std::vector<TableCellArea>& cells = column.tableCells;
    const size_t stop = cells.size() > kMergeLookBack ? cells.size() - kMergeLookBack : 0;
    for (size_t index = cells.size(); index > stop; --index) {
        TableCellArea& candidate = cells[index - 1];
        if (candidate.nestingLevel == area.nestingLevel && candidate.bounds.x == area.bounds.x
            && candidate.bounds.width == area.bounds.width && candidate.bounds.y + candidate.bounds.height == top)
            return &candidate;
    }
    return nullptr;
}

} // namespace

int32_t alignmentOffset(model::TableCellVerticalAlignment alignment, int32_t room) noexcept
{
    if (room <= 0)
        return 0;
    switch (alignment) {
    case model::TableCellVerticalAlignment::Top: return 0;
    case model::TableCellVerticalAlignment::Center: return room / 2;
    case model::TableCellVerticalAlignment::Bottom: return room;
    }
    return 0;
}

int32_t TablePaginator::place(const TableStrip& strip, int32_t top)
{
    const size_t rowCount = strip.rows.size();
    headerCount_ = 0;
    headerHeight_ = 0;
    while (headerCount_ < rowCount && strip.rows[headerCount_].header)
        headerHeight_ += strip.rows[headerCount_++].height;
    if (headerCount_ == rowCount)
        headerCount_ = 0; // nothing follows to repeat them for

    const Column& column = pages_.tableColumn();
    columnBottom_ = column.bounds.y + column.bounds.height;
    rowsInColumn_ = column.rows.empty() ? 0 : 1;
    cursor_ = column.rows.empty() ? column.bounds.y : top;

    for (size_t rowIndex = 0; rowIndex < rowCount; ++rowIndex) {
        const TableStripRow& row = strip.rows[rowIndex];
        BlockCursor from(row.cells.size(), 0);
        bool firstPart = true;
        for (int32_t part = 0;; ++part) {
            const int32_t available = columnBottom_ - cursor_;
            const int32_t height = firstPart ? row.height : remainingHeight(row, from);
            const bool emptyColumn = rowsInColumn_ == 0;
            if (height <= available || part >= kMaxRowParts) {
                placePart(row, from, allBlocks(row), firstPart, cursor_, height);
                break;
            }
            // What of each cell fits above the bottom indent.
            const int32_t textLimit = available - row.bottomIndent;
            BlockCursor to = from;
            bool firstLinesFit = true;
            bool continues = false;
            for (size_t cell = 0; cell < row.cells.size(); ++cell) {
                const std::vector<CellContentBlock>& blocks = row.cells[cell].blocks;
                if (from[cell] >= blocks.size())
                    continue;
                const CellContentBlock& first = blocks[from[cell]];
                const int32_t partTop = firstPart ? row.top : first.top - row.topIndent;
                while (to[cell] < blocks.size() && blocks[to[cell]].bottom - partTop <= textLimit)
                    ++to[cell];
                // Content aligned lower in its cell may all go on in the next part; what matters is
                // whether the cell's first line would fit at the part's top.
                firstLinesFit = firstLinesFit && row.topIndent + first.bottom - first.top <= textLimit;
                continues = continues || to[cell] < blocks.size();
            }
            const bool breakable = !row.exactHeight && firstLinesFit && continues && !(row.cantSplit && !emptyColumn);
            if (!breakable) {
                if (!emptyColumn) {
                    nextColumn(strip, rowIndex);
                    continue;
                }
                // It cannot fit an empty column: it runs past the bottom.
                placePart(row, from, allBlocks(row), firstPart, cursor_, height);
                break;
            }
            placePart(row, from, to, firstPart, cursor_, available);
            from = std::move(to);
            firstPart = false;
            nextColumn(strip, rowIndex);
        }
    }
    return cursor_;
}

void TablePaginator::nextColumn(const TableStrip& strip, size_t rowIndex)
{
    pages_.moveTableToNextColumn();
    const Column& column = pages_.tableColumn();
    columnBottom_ = column.bounds.y + column.bounds.height;
    cursor_ = column.bounds.y;
    rowsInColumn_ = 0;
    // Header rows taking half the column or more are not repeated: the rows below need the room.
    if (headerCount_ == 0 || rowIndex < headerCount_ || int64_t{headerHeight_} * 2 >= column.bounds.height)
        return;
    for (size_t header = 0; header < headerCount_; ++header) {
        const TableStripRow& row = strip.rows[header];
        placePart(row, BlockCursor(row.cells.size(), 0), allBlocks(row), true, cursor_, row.height);
    }
    rowsInColumn_ = 0;
}

void TablePaginator::announceAnchors(const Row& row)
{
    if (!anchors_)
        return;
    for (const Box& box : row.boxes) {
        // The row stays as it is: a table's rows are not laid again around an object.
        if (box.kind == BoxKind::FloatingObjectAnchor)
            (void)anchors_->anchorReached(box, box.bounds.x, row.bounds.y);
    }
}

void TablePaginator::placePart(const TableStripRow& row, const BlockCursor& from, const BlockCursor& to, bool firstPart, int32_t partTop,
                               int32_t partHeight)
{
    Column& column = pages_.tableColumn();
    for (const TableStripCell& cell : row.cells) {
        if (firstPart && cell.continuesMerge) {
            if (TableCellArea* above = mergedAreaAbove(column, cell.area, partTop)) {
                above->bounds.height = partTop + partHeight - above->bounds.y;
                above->bottom = cell.area.bottom;
                continue;
            }
        }
        TableCellArea& area = column.tableCells.emplace_back(cell.area);
        area.bounds.y = partTop;
        area.bounds.height = partHeight;
    }
    for (size_t cellIndex = 0; cellIndex < row.cells.size(); ++cellIndex) {
        const std::vector<CellContentBlock>& blocks = row.cells[cellIndex].blocks;
        if (from[cellIndex] >= to[cellIndex])
            continue;
        int32_t dy = firstPart ? partTop - row.top : partTop + row.topIndent - blocks[from[cellIndex]].top;
        if (!firstPart && from[cellIndex] == 0) {
            // The cell's content begins in this part: it stands in the part as in its cell.
            const int32_t content = blocks[to[cellIndex] - 1].bottom - blocks[0].top;
            dy += alignmentOffset(row.cells[cellIndex].alignment, partHeight - row.topIndent - row.bottomIndent - content);
        }
        for (size_t index = from[cellIndex]; index < to[cellIndex]; ++index) {
            for (const Row& source : blocks[index].rows) {
                Row& placed = column.rows.emplace_back(source);
                moveRow(placed, 0, dy);
                announceAnchors(placed);
            }
            for (const TableCellArea& source : blocks[index].cells) {
                TableCellArea& area = column.tableCells.emplace_back(source);
                area.bounds.y += dy;
            }
        }
    }
    cursor_ = partTop + partHeight;
    ++rowsInColumn_;
}

} // namespace velmo::layout
