#pragma once

#include "layout/boxes/row.h"

#include <cstdint>

namespace velmo::layout {

/// Where the rows controller puts finished rows: the current column of the page formatter.
class IColumnHost {
public:
    virtual ~IColumnHost() = default;
    /// The top of the current column, where its first row starts (layout units, page coordinates).
    [[nodiscard]] virtual int32_t columnTop() const = 0;
    /// The left and right edges of the column the next row goes into.
    [[nodiscard]] virtual int32_t columnLeft() const = 0;
    [[nodiscard]] virtual int32_t columnRight() const = 0;
    /// The right edge of the paper: rows allowed to overflow their bounds stop here.
    [[nodiscard]] virtual int32_t pageRight() const = 0;
    /// How many rows the current column holds.
    [[nodiscard]] virtual int32_t rowCount() const = 0;
    /// Appends `row` to the column, or moves it to the top of the next one when it passes the
    /// column's bottom and is not the column's first row (with rows before it that must keep it
    /// company). Returns the placed row, valid until the next call.
    virtual Row& addRow(Row&& row) = 0;
    /// The last row placed; null when the column holds none.
    [[nodiscard]] virtual Row* lastRow() = 0;
    /// Ends the current column and page: the next row starts at the top of a new page.
    virtual void startNextPage() = 0;
    /// Ends the current column: the next row starts in the next column (or page).
    virtual void startNextColumn() = 0;
};

} // namespace velmo::layout
