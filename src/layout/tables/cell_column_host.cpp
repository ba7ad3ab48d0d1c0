#include "layout/tables/cell_column_host.h"

namespace velmo::layout {

void CellColumnHost::reset(int32_t left, int32_t right, int32_t top)
{
    rows_.clear();
    left_ = left;
    right_ = right;
    top_ = top;
}

int32_t CellColumnHost::columnTop() const
{
    return rows_.empty() ? top_ : rows_.back().bounds.y + rows_.back().bounds.height;
}

std::vector<Row> CellColumnHost::takeRows()
{
    std::vector<Row> rows = std::move(rows_);
    rows_.clear();
    return rows;
}

} // namespace velmo::layout
