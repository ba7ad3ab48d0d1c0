#pragma once

#include "layout/tables/table_strip.h"

#include <cstdint>
#include <vector>

namespace velmo::layout {

class IFloatingObjectAnchorObserver;
class PageController;

/// How far down content goes in a cell with `room` more height than it needs.
[[nodiscard]] int32_t alignmentOffset(model::TableCellVerticalAlignment alignment, int32_t room) noexcept;

/// Cuts a table strip into column parts and places them through the page controller, row by row:
/// - a row that fits goes below the one before;
/// - a row that does not fit breaks inside its cells at the column's bottom, its cells going on at
///   the top of the next column (or page), when the first line of every cell fits and the row may
///   break; otherwise it moves whole to the next column;
/// - a row that cannot fit an empty column, or break there, is placed past the column's bottom;
/// - the table's header rows are repeated at the top of every column the table goes on in.
/// Floating objects anchored in the cells are placed as their rows land on the page.
class TablePaginator {
public:
    /// Both outlive the paginator; the observer may be null.
    TablePaginator(PageController& pages, IFloatingObjectAnchorObserver* anchors) noexcept : pages_(pages), anchors_(anchors) {}

    /// Places `strip` from `top` of the current column on; returns the y below the table in the
    /// column where it ends.
    int32_t place(const TableStrip& strip, int32_t top);

private:
    /// Which content blocks of each cell of a row are placed.
    using BlockCursor = std::vector<size_t>;

    void nextColumn(const TableStrip& strip, size_t rowIndex);
    /// Places the blocks of each cell from `from` up to `to` as a part of `row` at `partTop`,
    /// `partHeight` tall: the whole row lands as laid out, a later part with each cell's first
    /// remaining block at the part's text top.
    void placePart(const TableStripRow& row, const BlockCursor& from, const BlockCursor& to, bool firstPart, int32_t partTop,
                   int32_t partHeight);
    /// Places the objects anchored in a row that has landed on the page.
    void announceAnchors(const Row& row);

    PageController& pages_;
    IFloatingObjectAnchorObserver* anchors_;
    int32_t cursor_ = 0;
    int32_t columnBottom_ = 0;
    int32_t rowsInColumn_ = 0; // table rows (not repeated headers) or other content above the cursor
    size_t headerCount_ = 0;
    int32_t headerHeight_ = 0;
};

} // namespace velmo::layout
