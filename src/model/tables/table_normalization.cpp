#include "model/tables/table_normalization.h"

#include "model/document_model.h"
#include "model/history/index_change_history_item.h"
#include "model/tables/table.h"
#include "model/tables/table_grid_calculator.h"

#include <algorithm>
#include <vector>

namespace velmo::model {

namespace {

/// The cell of `row` that starts at grid column `column`; null when none does.
TableCell* cellStartingAt(const TableRow* row, int32_t column)
{
    if (!row)
        return nullptr;
    for (int32_t index = 0; index < row->cellCount(); ++index) {
        TableCell& cell = row->cell(index);
        if (cell.startColumnIndexConsideringRowGrid() == column)
            return &cell;
    }
    return nullptr;
}

template <typename Change>
void changeCellCore(TableCell& cell, Change change)
{
    auto& cache = cell.table().documentModel().cache().tableCellPropertiesCache();
    cell.setPropertiesIndexCore(storeChangedRecord(cache, cell.propertiesIndex(), change));
}

template <typename Change>
void changeRowCore(TableRow& row, Change change)
{
    auto& cache = row.table().documentModel().cache().tableRowPropertiesCache();
    row.setPropertiesIndexCore(storeChangedRecord(cache, row.propertiesIndex(), change));
}

void setVerticalMerging(TableCell& cell, MergingState state)
{
    if (cell.verticalMerging() != state)
        changeCellCore(cell, [state](TableCellPropertiesInfo& properties) { properties.verticalMerging = state; });
}

} // namespace

void removeInvalidVerticalSpans(Table& table)
{
    if (table.rowCount() < 2) {
        table.forEachCell([](TableCell& cell) { setVerticalMerging(cell, MergingState::None); });
        table.resetCachedLayoutInfo();
        return;
    }
    for (int32_t rowIndex = 0; rowIndex < table.rowCount(); ++rowIndex) {
        TableRow& row = table.row(rowIndex);
        for (int32_t index = 0; index < row.cellCount(); ++index) {
            TableCell& cell = row.cell(index);
            const int32_t column = cell.startColumnIndexConsideringRowGrid();
            const TableCell* below = cellStartingAt(row.next(), column);
            const bool continuesBelow = below && below->verticalMerging() == MergingState::Continue;
            if (cell.verticalMerging() == MergingState::Restart && !continuesBelow) {
                setVerticalMerging(cell, MergingState::None);
            } else if (cell.verticalMerging() == MergingState::Continue && rowIndex == 0) {
                setVerticalMerging(cell, MergingState::None);
            } else if (cell.verticalMerging() == MergingState::Continue) {
                const TableCell* above = cellStartingAt(row.previous(), column);
                const bool mergedAbove = above && above->verticalMerging() != MergingState::None;
                if (!mergedAbove)
                    setVerticalMerging(cell, continuesBelow ? MergingState::Restart : MergingState::None);
            }
        }
    }
    table.resetCachedLayoutInfo();
}

void normalizeCellColumnSpans(Table& table)
{
    table.forEachRow([](TableRow& row) {
        if (row.gridBefore() < 0 || row.gridAfter() < 0) {
            changeRowCore(row, [](TableRowPropertiesInfo& properties) {
                properties.gridBefore = std::max(properties.gridBefore, 0);
                properties.gridAfter = std::max(properties.gridAfter, 0);
            });
        }
        for (int32_t index = 0; index < row.cellCount(); ++index) {
            TableCell& cell = row.cell(index);
            if (cell.columnSpan() < 1)
                changeCellCore(cell, [](TableCellPropertiesInfo& properties) { properties.columnSpan = 1; });
        }
    });
    // Every row's cell edges fall on the boundaries of the merged intervals; each count becomes
    // the number of intervals between two boundaries, so runs of columns that no row divides
    // become one column and short rows are padded after their last cell.
    std::vector<int32_t> boundaries{0};
    for (const int32_t span : mergedGridIntervalSpans(table))
        boundaries.push_back(boundaries.back() + span);
    const auto intervalIndex = [&boundaries](int32_t column) {
        return static_cast<int32_t>(std::lower_bound(boundaries.begin(), boundaries.end(), column) - boundaries.begin());
    };
    const int32_t intervalCount = static_cast<int32_t>(boundaries.size()) - 1;
    for (int32_t rowIndex = table.rowCount() - 1; rowIndex >= 0; --rowIndex) {
        TableRow& row = table.row(rowIndex);
        if (row.cellCount() == 0)
            continue;
        std::vector<int32_t> spans;
        for (int32_t index = 0; index < row.cellCount(); ++index) {
            const TableCell& cell = row.cell(index);
            const int32_t start = cell.startColumnIndexConsideringRowGrid();
            spans.push_back(intervalIndex(start + cell.columnSpan()) - intervalIndex(start));
        }
        const int32_t gridBefore = intervalIndex(row.gridBefore());
        const int32_t gridAfter = intervalCount - intervalIndex(row.lastCell().endColumnIndexConsideringRowGrid() + 1);
        for (int32_t index = 0; index < row.cellCount(); ++index) {
            TableCell& cell = row.cell(index);
            const int32_t span = std::max(spans[static_cast<size_t>(index)], 1);
            if (cell.columnSpan() != span)
                changeCellCore(cell, [span](TableCellPropertiesInfo& properties) { properties.columnSpan = span; });
        }
        if (row.gridBefore() != gridBefore || row.gridAfter() != gridAfter) {
            changeRowCore(row, [&](TableRowPropertiesInfo& properties) {
                properties.gridBefore = gridBefore;
                properties.gridAfter = std::max(gridAfter, 0);
                properties.use(TableRowPropertiesOptions::UseGridBefore);
                properties.use(TableRowPropertiesOptions::UseGridAfter);
            });
        }
    }
    table.resetCachedLayoutInfo();
}

} // namespace velmo::model
