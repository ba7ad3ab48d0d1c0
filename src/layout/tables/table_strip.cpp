/*
 * Moves a cell content block as one unit: its extent, its text rows and its nested-table cell
 * areas all shift by one offset.
 */
#include "layout/tables/table_strip.h"

#include "layout/pages/page_controller.h"

namespace velmo::layout {

void moveBlock(CellContentBlock& block, int32_t dx, int32_t dy) noexcept
{
    block.top += dy;
    block.bottom += dy;
    for (Row& row : block.rows)
        moveRow(row, dx, dy);
    for (TableCellArea& cell : block.cells) {
        cell.bounds.x += dx;
        cell.bounds.y += dy;
    }
}

} // namespace velmo::layout
