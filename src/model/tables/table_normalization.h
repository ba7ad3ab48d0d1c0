#pragma once

namespace velmo::model {

class Table;

/// Repairs after reading: vertical merges that start nowhere or lead nowhere become plain cells.
/// Records nothing in the history (readers fill the model outside it).
void removeInvalidVerticalSpans(Table& table);
/// Repairs after reading or editing: recounts every row's grid-before columns, cell spans and
/// grid-after columns on the table's merged grid, where a run of columns that no row divides is
/// one column; every cell spans at least one, and short rows are padded after their last cell.
void normalizeCellColumnSpans(Table& table);

} // namespace velmo::model
