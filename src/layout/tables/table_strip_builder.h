#pragma once

#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "layout/tables/cell_column_host.h"
#include "layout/tables/table_cell_content_measurer.h"
#include "layout/tables/table_strip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
struct DrawnBorder;
class PieceTable;
class Table;
class TableCell;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;
class IParagraphLayoutSource;

/// Lays a table out as one strip without a bottom: the column grid fitted into the available
/// width, each cell's paragraphs formatted by the row pass into a column of the cell's text width
/// (nested tables laid out the same way inside their cell), each row as tall as its tallest cell
/// under its height rule, a vertically merged cell spanning its rows (the last of them grows when
/// the merged content needs more), and cell content placed by the cell's vertical alignment.
class TableStripBuilder {
public:
    /// Tables nested deeper than this have their paragraphs laid out one under another in their
    /// outer cell.
    static constexpr int32_t kMaxNestingDepth = 16;

    /// Everything given outlives the builder; the hyphenation service may be null.
    TableStripBuilder(const model::PieceTable& pieceTable, IParagraphLayoutSource& source, const IFontMeasurer& measurer,
                      const model::DocumentModelUnitToLayoutUnitConverter& converter, const IHyphenationService* hyphenation);
    ~TableStripBuilder();
    TableStripBuilder(const TableStripBuilder&) = delete;
    TableStripBuilder& operator=(const TableStripBuilder&) = delete;

    /// How the document writes numbers, for decimal tabs in cells.
    void setNumberSeparators(std::u16string decimal, std::u16string group);

    /// Lays `table` out between `left` and `right` (layout units), its top at `top`.
    [[nodiscard]] TableStrip build(const model::Table& table, int32_t left, int32_t right, int32_t top);

private:
    /// The formatting machinery of one nesting depth, reused cell after cell.
    struct Level;

    [[nodiscard]] Level& level(int32_t depth);
    [[nodiscard]] TableStrip buildAt(const model::Table& table, int32_t left, int32_t right, int32_t top, int32_t depth);
    /// The cell's content from y = 0, as blocks in order.
    [[nodiscard]] std::vector<CellContentBlock> formatCell(const model::TableCell& cell, int32_t left, int32_t right, int32_t depth);
    /// The grid's column edges, left to right (one more than the columns), placed in left..right.
    [[nodiscard]] std::vector<int32_t> columnEdges(const model::Table& table, int32_t left, int32_t right) const;
    [[nodiscard]] TableCellBorderLine borderLine(const model::DrawnBorder& border) const;

    const model::PieceTable& pieceTable_;
    IParagraphLayoutSource& source_;
    const IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    const IHyphenationService* hyphenation_;
    TableCellContentMeasurer contentMeasurer_;
    std::vector<std::unique_ptr<Level>> levels_; // by nesting depth
    std::u16string decimalSeparator_ = u".";
    std::u16string groupSeparator_ = u",";
};

} // namespace velmo::layout
