#pragma once

#include "layout/formatter/column_host.h"

#include <cstdint>
#include <vector>

namespace velmo::layout {

/// The column of one table cell's content: as wide as the cell's text, without a bottom. Rows
/// stay where the rows controller puts them, in the order they come; page and column breaks
/// inside a cell break nothing.
class CellColumnHost final : public IColumnHost {
public:
    /// Empties the column and sets its edges and top (layout units).
    void reset(int32_t left, int32_t right, int32_t top);
    /// The rows placed since the last reset or take, in order; the column keeps none.
    [[nodiscard]] std::vector<Row> takeRows();

    /// Below the last row once there is one, so that a row after a break inside the cell goes on
    /// under the others.
    [[nodiscard]] int32_t columnTop() const override;
    [[nodiscard]] int32_t columnLeft() const override { return left_; }
    [[nodiscard]] int32_t columnRight() const override { return right_; }
    [[nodiscard]] int32_t pageRight() const override { return right_; }
    [[nodiscard]] int32_t rowCount() const override { return static_cast<int32_t>(rows_.size()); }
    Row& addRow(Row&& row) override { return rows_.emplace_back(std::move(row)); }
    [[nodiscard]] Row* lastRow() override { return rows_.empty() ? nullptr : &rows_.back(); }
    void startNextPage() override {}
    void startNextColumn() override {}

private:
    std::vector<Row> rows_;
    int32_t left_ = 0;
    int32_t right_ = 0;
    int32_t top_ = 0;
};

} // namespace velmo::layout
