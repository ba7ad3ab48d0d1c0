#include "model/tables/table_cell_borders.h"

#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "model/tables/table_style_resolution.h"
#include "model/tables/table_widths_calculator.h"

#include <algorithm>

namespace velmo::model {

namespace {

DrawnBorder drawn(const BorderInfo& border) noexcept
{
    return {border, TableBorderCalculator::actualWidth(border.style, border.width)};
}

/// The border on a Left or Right side of the cell within its own row.
BorderInfo rowVerticalBorder(const TableCell& cell, TableBorderEdge side)
{
    const TableCell* neighbour = side == TableBorderEdge::Left ? cell.previous() : cell.next();
    if (!neighbour)
        return actualCellBorder(cell, side);
    const TableCell& left = side == TableBorderEdge::Left ? *neighbour : cell;
    const TableCell& right = side == TableBorderEdge::Left ? cell : *neighbour;
    switch (verticalBorderSource(left, right)) {
    case VerticalBorderSource::LeftCell:
        return actualCellBorder(left, TableBorderEdge::Right);
    case VerticalBorderSource::RightCell:
        return actualCellBorder(right, TableBorderEdge::Left);
    case VerticalBorderSource::Both:
        break;
    }
    return actualCellBorder(cell, side);
}

/// Whether the boundary above `below` lies inside a vertical merge that `above` belongs to.
bool mergeContinuesAcross(const TableCell& above, const TableCell& below)
{
    return below.verticalMerging() == MergingState::Continue && above.verticalMerging() != MergingState::None;
}

/// Of the segments within columns first..last, the border that wins, as wide as the widest.
DrawnBorder strongestAlong(const std::vector<HorizontalBorderSegment>& segments, int32_t first, int32_t last)
{
    DrawnBorder result;
    for (const HorizontalBorderSegment& segment : segments) {
        if (segment.endColumn < first || segment.startColumn > last)
            continue;
        if (!result.isDrawn() || TableBorderCalculator::chooseBorder(result.border, segment.border.border) == 1)
            result.border = segment.border.border;
        result.width = std::max(result.width, segment.border.width);
    }
    return result;
}

} // namespace

std::vector<const TableCell*> verticalSpanCells(const TableCell& cell)
{
    if (cell.verticalMerging() == MergingState::None)
        return {&cell};
    const TableCell& first = firstCellInVerticalMergingGroup(cell);
    const int32_t column = first.startColumnIndexConsideringRowGrid();
    std::vector<const TableCell*> group{&first};
    for (const TableRow* row = first.row().next(); row; row = row->next()) {
        const TableCell* below = row->cellAtColumn(column);
        if (!below || !mergeContinuesAcross(*group.back(), *below))
            break;
        group.push_back(below);
    }
    // A broken merge (before the table is repaired) leaves the cell on its own.
    if (std::find(group.begin(), group.end(), &cell) == group.end())
        return {&cell};
    return group;
}

DrawnBorder drawnVerticalBorder(const TableCell& cell, TableBorderEdge side)
{
    DrawnBorder result = drawn(rowVerticalBorder(cell, side));
    if (cell.verticalMerging() == MergingState::None)
        return result;
    for (const TableCell* member : verticalSpanCells(cell)) {
        if (member != &cell)
            result.width = std::max(result.width, drawn(rowVerticalBorder(*member, side)).width);
    }
    return result;
}

std::vector<HorizontalBorderSegment> horizontalBorderSegments(const Table& table, int32_t boundary)
{
    std::vector<HorizontalBorderSegment> segments;
    if (boundary < 0 || boundary > table.rowCount())
        return segments;
    const TableRow* above = boundary > 0 ? &table.row(boundary - 1) : nullptr;
    const TableRow* below = boundary < table.rowCount() ? &table.row(boundary) : nullptr;
    // Every cell edge of either row starts a column interval along the boundary.
    std::vector<int32_t> edges;
    for (const TableRow* row : {above, below}) {
        for (int32_t index = 0; row && index < row->cellCount(); ++index) {
            const TableCell& cell = row->cell(index);
            edges.push_back(cell.startColumnIndexConsideringRowGrid());
            edges.push_back(cell.startColumnIndexConsideringRowGrid() + std::max(cell.columnSpan(), 1));
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t index = 0; index + 1 < edges.size(); ++index) {
        const int32_t start = edges[index];
        const TableCell* upper = above ? above->cellAtColumn(start) : nullptr;
        const TableCell* lower = below ? below->cellAtColumn(start) : nullptr;
        if ((!upper && !lower) || (upper && lower && mergeContinuesAcross(*upper, *lower)))
            continue;
        const DrawnBorder border = drawn(horizontalBorderBetween(upper, lower));
        if (!border.isDrawn())
            continue;
        if (!segments.empty() && segments.back().endColumn == start - 1 && segments.back().border == border)
            segments.back().endColumn = edges[index + 1] - 1;
        else
            segments.push_back({start, edges[index + 1] - 1, border});
    }
    return segments;
}

DrawnCellBorders drawnCellBorders(const TableCell& cell)
{
    const int32_t first = cell.startColumnIndexConsideringRowGrid();
    const int32_t last = first + std::max(cell.columnSpan(), 1) - 1;
    const int32_t row = cell.rowIndex();
    return {drawnVerticalBorder(cell, TableBorderEdge::Left), drawnVerticalBorder(cell, TableBorderEdge::Right),
            strongestAlong(horizontalBorderSegments(cell.table(), row), first, last),
            strongestAlong(horizontalBorderSegments(cell.table(), row + 1), first, last)};
}

} // namespace velmo::model
