#pragma once

#include "model/formatting/property_row.h"
#include "model/tables/table_properties_info.h"

#include <tuple>

namespace velmo::model {

/// The properties a table row sets, one row each, in the order of their bits; those the dump
/// shows by name come in its order. A new property is a row here, a bit in
/// TableRowPropertiesOptions and its member in TableRowPropertiesInfo.
struct TableRowPropertyTable {
    using Info = TableRowPropertiesInfo;
    using O = TableRowPropertiesOptions;
    using Dump = PropertyDumpKind;

    template <O Option, auto Member>
    using Row = PropertyRow<Option, MemberField<Member>>;

    static constexpr std::tuple kRows{
        Row<O::UseHeight, &Info::height>{},
        Row<O::UseWidthBefore, &Info::widthBefore>{},
        Row<O::UseWidthAfter, &Info::widthAfter>{},
        Row<O::UseCellSpacing, &Info::cellSpacing>{},
        Row<O::UseCantSplit, &Info::cantSplit>{},
        Row<O::UseHideCellMark, &Info::hideCellMark>{},
        Row<O::UseHeader, &Info::header>{},
        Row<O::UseGridBefore, &Info::gridBefore>{"grid-before", Dump::ChangedNumber},
        Row<O::UseGridAfter, &Info::gridAfter>{"grid-after", Dump::ChangedNumber},
        Row<O::UseTableRowAlignment, &Info::tableRowAlignment>{},
    };
};

/// The row type of one table row property.
template <TableRowPropertiesOptions Option>
using TableRowPropertyRow = typename PropertyRowOf<Option, decltype(TableRowPropertyTable::kRows)>::Type;

} // namespace velmo::model
