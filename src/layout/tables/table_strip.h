#pragma once

#include "layout/boxes/row.h"
#include "layout/pages/document_layout.h"
#include "model/tables/table_properties_info.h"

#include <cstdint>
#include <vector>

namespace velmo::layout {

/// A piece of cell content that stays in one piece when a table breaks across columns: one row
/// of text, or one row of a nested table with everything in it. Coordinates are those of the
/// strip the block belongs to.
struct CellContentBlock {
    int32_t top = 0;
    int32_t bottom = 0;
    std::vector<Row> rows;
    std::vector<TableCellArea> cells; // the cells of a nested table row
};

/// One cell's place in one table row of a strip: its horizontal extent, its look, and the content
/// blocks that begin in this row (a vertically merged cell's content is shared out over the rows
/// it spans by where each block begins).
struct TableStripCell {
    TableCellArea area; // bounds: x and width only; the row gives the height
    std::vector<CellContentBlock> blocks;
    /// Where the content stands in the cell, for a part of a broken row it begins in.
    model::TableCellVerticalAlignment alignment = model::TableCellVerticalAlignment::Top;
    /// The cell goes on with the vertical merge of the cell above: one rectangle with it where the
    /// two stand in the same column.
    bool continuesMerge = false;
};

/// One table row laid out as if the column had no bottom.
struct TableStripRow {
    int32_t top = 0;
    int32_t height = 0;
    int32_t topIndent = 0;    // from the row's top to where cell content begins
    int32_t bottomIndent = 0; // below the content, to the row's bottom
    bool exactHeight = false; // cut to its height: it never breaks
    bool cantSplit = false;   // moves whole to the next column when it does not fit
    bool header = false;      // repeated at the top of each column the table continues in
    std::vector<TableStripCell> cells;
};

/// A whole table laid out top to bottom without column or page breaks, its top at y = 0 unless
/// moved: what table pagination cuts into column parts.
struct TableStrip {
    std::vector<TableStripRow> rows;
    int32_t nestingLevel = 0;

    [[nodiscard]] int32_t height() const noexcept { return rows.empty() ? 0 : rows.back().top + rows.back().height; }
};

/// Moves the block and everything in it down by `dy` (and right by `dx`).
void moveBlock(CellContentBlock& block, int32_t dx, int32_t dy) noexcept;

} // namespace velmo::layout
