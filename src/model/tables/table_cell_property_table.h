#pragma once

#include "model/formatting/property_row.h"
#include "model/tables/table_properties_info.h"

#include <tuple>

namespace velmo::model {

/// The properties a table cell sets, one row each, in the order of their bits; those the dump
/// shows by name come in its order. A new property is a row here, a bit in
/// TableCellPropertiesOptions and its member in TableCellPropertiesInfo. Span and merging are
/// not options: a cell always has them.
struct TableCellPropertyTable {
    using Info = TableCellPropertiesInfo;
    using O = TableCellPropertiesOptions;
    using Dump = PropertyDumpKind;

    template <O Option, auto... Members>
    using Row = PropertyRow<Option, MemberField<Members...>>;
    template <O Option, size_t Index>
    using BorderRow = PropertyRow<Option, ElementField<&Info::borders, Index>>;

    static constexpr std::tuple kRows{
        Row<O::UsePreferredWidth, &Info::preferredWidth>{"width", Dump::Width},
        Row<O::UseNoWrap, &Info::noWrap>{},
        Row<O::UseLeftMargin, &Info::cellMargins, &CellMarginsInfo::left>{},
        Row<O::UseRightMargin, &Info::cellMargins, &CellMarginsInfo::right>{},
        Row<O::UseTopMargin, &Info::cellMargins, &CellMarginsInfo::top>{},
        Row<O::UseBottomMargin, &Info::cellMargins, &CellMarginsInfo::bottom>{},
        Row<O::UseVerticalAlignment, &Info::verticalAlignment>{},
        BorderRow<O::UseLeftBorder, static_cast<size_t>(TableBorderEdge::Left)>{},
        BorderRow<O::UseRightBorder, static_cast<size_t>(TableBorderEdge::Right)>{},
        BorderRow<O::UseTopBorder, static_cast<size_t>(TableBorderEdge::Top)>{},
        BorderRow<O::UseBottomBorder, static_cast<size_t>(TableBorderEdge::Bottom)>{},
        BorderRow<O::UseInsideHorizontalBorder, static_cast<size_t>(TableBorderEdge::InsideHorizontal)>{},
        BorderRow<O::UseInsideVerticalBorder, static_cast<size_t>(TableBorderEdge::InsideVertical)>{},
        BorderRow<O::UseTopLeftDiagonalBorder, kTopLeftDiagonalBorder>{},
        BorderRow<O::UseTopRightDiagonalBorder, kTopRightDiagonalBorder>{},
        Row<O::UseBackgroundColor, &Info::backgroundColor>{},
        Row<O::UseForegroundColor, &Info::foregroundColor>{},
        Row<O::UseShading, &Info::shading>{},
        Row<O::UseHideCellMark, &Info::hideCellMark>{},
        Row<O::UseFitText, &Info::fitText>{},
        Row<O::UseTextDirection, &Info::textDirection>{},
        Row<O::UseCellConditionalFormatting, &Info::cellConditionalFormatting>{},
    };
};

/// The row type of one table cell property.
template <TableCellPropertiesOptions Option>
using TableCellPropertyRow = typename PropertyRowOf<Option, decltype(TableCellPropertyTable::kRows)>::Type;

} // namespace velmo::model
