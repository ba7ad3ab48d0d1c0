#pragma once

#include "model/formatting/border_info.h"
#include "model/tables/table_properties_info.h"

#include <cstdint>
#include <vector>

namespace velmo::model {

class Table;
class TableCell;

/// A border as it is drawn: the line, and the room its lines and gaps take (twips).
struct DrawnBorder {
    BorderInfo border;
    int32_t width = 0;

    [[nodiscard]] bool isDrawn() const noexcept { return width > 0; }
    bool operator==(const DrawnBorder&) const = default;
};

/// A run of grid columns along the boundary between two rows, and the border drawn there.
struct HorizontalBorderSegment {
    int32_t startColumn = 0;
    int32_t endColumn = 0; // inclusive
    DrawnBorder border;

    bool operator==(const HorizontalBorderSegment&) const = default;
};

/// The cells of the vertical merge the cell belongs to, top to bottom; just the cell when it
/// takes part in none.
[[nodiscard]] std::vector<const TableCell*> verticalSpanCells(const TableCell& cell);

/// The border drawn on the Left or Right side of the cell in its row: the cell's own where the
/// side is on the table's edge or cell spacing keeps the cells apart, else the one of the two
/// meeting borders that wins. In a vertical merge the width is the widest over the merge group.
[[nodiscard]] DrawnBorder drawnVerticalBorder(const TableCell& cell, TableBorderEdge side);

/// The borders drawn along the boundary above row `boundary` (0: the table's top, the row count:
/// its bottom), left to right over the grid columns either row covers. Where a vertical merge
/// continues across the boundary, or neither side has a border, nothing is drawn and no segment
/// is given.
[[nodiscard]] std::vector<HorizontalBorderSegment> horizontalBorderSegments(const Table& table, int32_t boundary);

/// The four sides of a cell as the table draws them.
struct DrawnCellBorders {
    DrawnBorder left;
    DrawnBorder right;
    DrawnBorder top;
    DrawnBorder bottom;
};

/// What the layout asks of a cell: Left and Right as `drawnVerticalBorder` gives them; Top and
/// Bottom the winner among the segments along that side within the cell's columns, as wide as the
/// widest of them (nothing inside a vertical merge). Drawing a boundary that meets several cells
/// takes its segments from `horizontalBorderSegments`.
[[nodiscard]] DrawnCellBorders drawnCellBorders(const TableCell& cell);

} // namespace velmo::model
