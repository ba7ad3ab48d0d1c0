/*
 * Turns a model table into a TableStrip laid out with no column bottom. buildAt fits the grid into
 * left..right through columnEdges, then formats each cell that begins its own content through
 * formatCell, which runs the paragraph formatter of the cell's depth and recurses into buildAt for
 * nested tables, each nested row becoming one block via blockOfRow. Row heights then come from the
 * tallest unmerged cell under the row's height rule, merged content grows the last row it spans,
 * rows get their tops, and each cell's blocks are shifted by alignment and handed to the row they
 * begin in.
 */
#include "layout/tables/table_strip_builder.h"

#include "layout/tables/paragraph_layout_source.h"
#include "layout/tables/table_paginator.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_cell_borders.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_style_resolution.h"
#include "model/tables/table_widths_calculator.h"

#include <algorithm>

namespace velmo::layout {

// One depth's formatting chain: the rows controller is built on the host and the box formatter on
// the rows controller, so the members must stay declared in this order for initialization to work.
struct TableStripBuilder::Level {
    Level(const IFontMeasurer& measurer, const model::DocumentModelUnitToLayoutUnitConverter& converter,
          const IHyphenationService* hyphenation)
        : rows(host, measurer, converter), boxes(rows, measurer, hyphenation)
    {
    }

    CellColumnHost host;
    RowsController rows;
    ParagraphBoxFormatter boxes;
};

namespace {

/// No table row is taller than this (layout units), whatever its height rule asks: tops stay far
/// from overflowing however many rows follow.
constexpr int32_t kMaxRowHeight = 1 << 22;
// Row tops are capped here while heights are summed, so the strip's coordinates stay inside
// int32_t however many rows there are.
constexpr int64_t kMaxTableBottom = int64_t{1} << 30;
/// How far beyond its column a table's edges may lie (layout units).
constexpr int64_t kFarOutside = int64_t{1} << 24;

/// A length of a table given in model units; other kinds count as none.
[[nodiscard]] int32_t modelLength(const model::WidthUnitInfo& width, const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    // Percent, auto and other width kinds give 0, so for example a table indent given in percent
    // leaves the table at the column's left.
    return width.type == model::WidthUnitType::ModelUnits ? converter.toLayoutUnits(width.value) : 0;
}

/// A cell margin or spacing: never negative, never beyond a row's largest height.
[[nodiscard]] int32_t gap(const model::WidthUnitInfo& width, const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    // A negative margin becomes 0 and a huge one stops at kMaxRowHeight, so indents built from
    // several gaps cannot overflow.
    return std::clamp(modelLength(width, converter), 0, kMaxRowHeight);
}

// Blocks are laid out from y = 0 in top-to-bottom order, so the last block's bottom is the
// content's height; a cell with no blocks is 0 tall.
[[nodiscard]] int32_t contentHeight(const std::vector<CellContentBlock>& blocks) noexcept
{
    return blocks.empty() ? 0 : blocks.back().bottom;
}

/// The cell's fill: its own background, else the table's.
[[nodiscard]] model::AlphaColor cellBackground(const model::TableCell& cell)
{
    const model::TableCellPropertiesInfo& properties = cell.properties();
    // The cell's own colour wins only when its option is set and the colour is valid; otherwise
    // the table's background is looked up for this cell, and an invalid colour there gives 0.
    if (properties.uses(model::TableCellPropertiesOptions::UseBackgroundColor) && model::isValidColor(properties.backgroundColor))
        return properties.backgroundColor;
    const model::AlphaColor table =
        model::tablePropertiesSource(cell.table(), model::TablePropertiesOptions::UseBackgroundColor, &cell).generalSettings.backgroundColor;
    return model::isValidColor(table) ? table : 0;
}

/// One strip row as a block of the cell that holds the table: its cells' content and areas.
[[nodiscard]] CellContentBlock blockOfRow(TableStripRow& row)
{
    // The block spans the whole nested row, and each nested cell area takes the row's top and
    // height because strip cells carry only x and width.
    CellContentBlock block;
    block.top = row.top;
    block.bottom = row.top + row.height;
    for (TableStripCell& cell : row.cells) {
        TableCellArea area = cell.area;
        area.bounds.y = row.top;
        area.bounds.height = row.height;
        block.cells.push_back(area);
    }
    // Cell areas of this row come first, then each cell's content rows and the areas of tables
    // nested deeper, in cell order.
    for (TableStripCell& cell : row.cells) {
        for (CellContentBlock& inner : cell.blocks) {
            // The rows are moved out of the strip row, so the strip row's content must not be used
            // after this call.
            std::move(inner.rows.begin(), inner.rows.end(), std::back_inserter(block.rows));
            block.cells.insert(block.cells.end(), inner.cells.begin(), inner.cells.end());
        }
    }
    return block;
}

} // namespace

TableStripBuilder::TableStripBuilder(const model::PieceTable& pieceTable, IParagraphLayoutSource& source, const IFontMeasurer& measurer,
                                     const model::DocumentModelUnitToLayoutUnitConverter& converter,
                                     const IHyphenationService* hyphenation)
    : pieceTable_(pieceTable),
      source_(source),
      measurer_(measurer),
      converter_(converter),
      hyphenation_(hyphenation),
      contentMeasurer_(source, converter)
{
}

TableStripBuilder::~TableStripBuilder() = default;

void TableStripBuilder::setNumberSeparators(std::u16string decimal, std::u16string group)
{
    decimalSeparator_ = std::move(decimal);
    groupSeparator_ = std::move(group);
    for (const std::unique_ptr<Level>& level : levels_)
        level->rows.setNumberSeparators(decimalSeparator_, groupSeparator_);
}

TableStripBuilder::Level& TableStripBuilder::level(int32_t depth)
{
    // Levels are created on demand up to `depth`: with none yet, level(2) creates three. Holding
    // them by unique_ptr keeps a Level reference taken by an outer formatCell valid while a nested
    // build grows the vector.
    while (static_cast<int32_t>(levels_.size()) <= depth) {
        levels_.push_back(std::make_unique<Level>(measurer_, converter_, hyphenation_));
        levels_.back()->rows.setNumberSeparators(decimalSeparator_, groupSeparator_);
    }
    return *levels_[static_cast<size_t>(depth)];
}

TableStrip TableStripBuilder::build(const model::Table& table, int32_t left, int32_t right, int32_t top)
{
    return buildAt(table, left, right, top, 0);
}

TableCellBorderLine TableStripBuilder::borderLine(const model::DrawnBorder& border) const
{
    if (!border.isDrawn())
        return {};
    // A drawn border is at least 1 layout unit wide even when conversion rounds to 0, and never
    // wider than a row may be; an invalid colour becomes 0.
    return {std::clamp(converter_.toLayoutUnits(border.width), 1, kMaxRowHeight), model::isValidColor(border.border.color) ? border.border.color : 0,
            border.border.style};
}

std::vector<int32_t> TableStripBuilder::columnEdges(const model::Table& table, int32_t left, int32_t right) const
{
    // At least 1 so an empty or inverted range still gives the grid calculator a width to fit.
    const int32_t available = std::max(1, right - left);
    // The grid follows the cells' content, which may have been edited since it was cached.
    table.resetCachedLayoutInfo();
    const model::TableWidthsCalculator widths(contentMeasurer_, [this](int32_t value) { return converter_.toLayoutUnits(value); });
    const model::TableGrid grid = model::TableGridCalculator(widths, available, false).calculateTableGrid(table, available);

    // Summed in int64_t with negative widths counted as 0, so many wide columns cannot overflow.
    int64_t total = 0;
    for (const model::TableGridColumn& column : grid.columns)
        total += std::max(0, column.width);
    // The start is left plus the table indent; centre and right alignment replace it and ignore
    // the indent. With left 0, right 1000 and total 600, Center gives x = 200 and Right gives x =
    // 400.
    int64_t x = int64_t{left} + modelLength(model::tablePropertiesSource(table, model::TablePropertiesOptions::UseTableIndent).indent, converter_);
    switch (model::tablePropertiesSource(table, model::TablePropertiesOptions::UseTableAlignment).generalSettings.tableAlignment) {
    case model::TableRowAlignment::Center: x = left + (available - total) / 2; break;
    case model::TableRowAlignment::Right: x = right - total; break;
    case model::TableRowAlignment::Both:
    case model::TableRowAlignment::Distribute:
    case model::TableRowAlignment::Left:
    case model::TableRowAlignment::NumTab: break;
    }
    // However the table is indented or sized, its edges stay near the column.
    const int64_t farLeft = int64_t{left} - kFarOutside;
    const int64_t farRight = int64_t{right} + kFarOutside;
    x = std::clamp(x, farLeft, farRight);
    std::vector<int32_t> edges;
    edges.reserve(grid.columns.size() + 1);
    edges.push_back(static_cast<int32_t>(x));
    for (const model::TableGridColumn& column : grid.columns) {
        // Each edge stops at farRight, so the cast to int32_t holds; columns past that point
        // collapse to zero width.
        x = std::min(x + std::max(0, column.width), farRight);
        edges.push_back(static_cast<int32_t>(x));
    }
    if (edges.size() == 1)
        edges.push_back(right); // no grid: one column over the whole width
    return edges;
}

TableStrip TableStripBuilder::buildAt(const model::Table& table, int32_t left, int32_t right, int32_t top, int32_t depth)
{
    TableStrip strip;
    strip.nestingLevel = depth;
    const std::vector<int32_t> edges = columnEdges(table, left, right);
    // edges always has at least two entries, so lastColumn is at least 0 and every cell's column
    // range can be clamped into the grid.
    const int32_t lastColumn = static_cast<int32_t>(edges.size()) - 2;
    const int32_t rowCount = table.rowCount();
    strip.rows.resize(static_cast<size_t>(rowCount));

    // The content of each cell that begins its own content, y from the top of its text.
    struct CellContent {
        const model::TableCell* cell = nullptr;
        int32_t row = 0;
        std::vector<CellContentBlock> blocks;
        int32_t topMargin = 0;
    };
    std::vector<CellContent> contents;
    std::vector<int32_t> naturalHeights(static_cast<size_t>(rowCount), 0);

    for (int32_t rowIndex = 0; rowIndex < rowCount; ++rowIndex) {
        const model::TableRow& row = table.row(rowIndex);
        TableStripRow& stripRow = strip.rows[static_cast<size_t>(rowIndex)];
        const model::TableRowPropertiesInfo& rowProperties = row.properties();
        stripRow.cantSplit = rowProperties.cantSplit;
        stripRow.header = rowProperties.header;
        const int32_t spacing = gap(model::actualCellSpacing(row), converter_);
        int32_t tallest = 0;
        for (int32_t cellIndex = 0; cellIndex < row.cellCount(); ++cellIndex) {
            const model::TableCell& cell = row.cell(cellIndex);
            const int32_t first = std::clamp(cell.startColumnIndexConsideringRowGrid(), 0, lastColumn);
            const int32_t last = std::clamp(cell.endColumnIndexConsideringRowGrid(), first, lastColumn);
            // Cell spacing pulls the cell in from both grid edges: a cell over grid columns 1..2
            // with edges {0, 100, 250, 400} and spacing 5 runs from 105 to 395.
            int32_t cellLeft = edges[static_cast<size_t>(first)] + spacing;
            // At least 1 wide, even when the spacing eats up the whole column.
            const int32_t cellRight = std::max(cellLeft + 1, edges[static_cast<size_t>(last) + 1] - spacing);

            const model::DrawnCellBorders borders = model::drawnCellBorders(cell);
            TableStripCell& stripCell = stripRow.cells.emplace_back();
            stripCell.area.bounds = {cellLeft, 0, cellRight - cellLeft, 0};
            stripCell.area.left = borderLine(borders.left);
            stripCell.area.right = borderLine(borders.right);
            stripCell.area.top = borderLine(borders.top);
            stripCell.area.bottom = borderLine(borders.bottom);
            stripCell.area.background = cellBackground(cell);
            stripCell.area.nestingLevel = depth;
            if (cell.properties().uses(model::TableCellPropertiesOptions::UseVerticalAlignment))
                stripCell.alignment = cell.properties().verticalAlignment;

            const int32_t topMargin = gap(model::actualCellMargin(cell, model::TableBorderEdge::Top), converter_);
            const int32_t bottomMargin = gap(model::actualCellMargin(cell, model::TableBorderEdge::Bottom), converter_);
            // The indents are the largest over the row's cells; without cell spacing the top
            // border's width adds to the top indent.
            stripRow.topIndent = std::max(stripRow.topIndent, topMargin + (spacing > 0 ? 0 : stripCell.area.top.width));
            // A bottom border counts toward the bottom indent only in the table's last row.
            stripRow.bottomIndent = std::max(stripRow.bottomIndent, bottomMargin + (row.isLastRowInTable() ? stripCell.area.bottom.width : 0));

            // Cells after the first of a vertical merge are only marked; they still count toward
            // the row's indents above but hold no content of their own.
            const std::vector<const model::TableCell*> group = model::verticalSpanCells(cell);
            if (group.front() != &cell) {
                stripCell.continuesMerge = true;
                continue; // the merge's first cell holds the content
            }
            const int32_t textLeft = cellLeft + gap(model::actualCellMargin(cell, model::TableBorderEdge::Left), converter_);
            const int32_t textRight = std::max(textLeft + 1, cellRight - gap(model::actualCellMargin(cell, model::TableBorderEdge::Right), converter_));
            CellContent& content = contents.emplace_back();
            content.cell = &cell;
            content.row = rowIndex;
            // The content is formatted between the text edges, y from 0; it is moved into place
            // once the row tops are known.
            content.blocks = formatCell(cell, textLeft, textRight, depth);
            if (group.size() == 1)
                tallest = std::max(tallest, contentHeight(content.blocks));
        }
        naturalHeights[static_cast<size_t>(rowIndex)] = tallest;
    }

    // Row heights under their rules; a merged cell's content grows the last row it spans.
    for (int32_t rowIndex = 0; rowIndex < rowCount; ++rowIndex) {
        TableStripRow& stripRow = strip.rows[static_cast<size_t>(rowIndex)];
        // The natural height is the indents plus the tallest unmerged content, capped: top indent
        // 20, content 300 and bottom indent 10 give 330.
        const int32_t natural = static_cast<int32_t>(std::min<int64_t>(
            int64_t{stripRow.topIndent} + naturalHeights[static_cast<size_t>(rowIndex)] + stripRow.bottomIndent, kMaxRowHeight));
        const model::HeightUnitInfo& height = table.row(rowIndex).properties().height;
        const int32_t value = std::max(0, converter_.toLayoutUnits(height.value));
        switch (height.type) {
        // A positive Exact height is used as given and marks the row as unbreakable; Exact with 0
        // behaves like Auto. Minimum 400 with natural 330 gives 400.
        case model::HeightUnitType::Exact:
            stripRow.height = value > 0 ? value : natural;
            stripRow.exactHeight = value > 0;
            break;
        case model::HeightUnitType::Minimum: stripRow.height = std::max(natural, value); break;
        case model::HeightUnitType::Auto: stripRow.height = natural; break;
        }
        stripRow.height = std::clamp(stripRow.height, 0, kMaxRowHeight);
    }
    // For each merged content, the heights of the rows it spans are summed; a shortfall is added
    // to the last row unless that row is exact. Two rows of 100 with 260 needed make the last row
    // 160.
    for (const CellContent& content : contents) {
        const int32_t span = static_cast<int32_t>(model::verticalSpanCells(*content.cell).size());
        if (span <= 1)
            continue;
        // A merge group reaching past the table's end is cut at its last row.
        const int32_t lastRow = std::min(rowCount - 1, content.row + span - 1);
        int64_t available = 0;
        for (int32_t rowIndex = content.row; rowIndex <= lastRow; ++rowIndex)
            available += strip.rows[static_cast<size_t>(rowIndex)].height;
        TableStripRow& last = strip.rows[static_cast<size_t>(lastRow)];
        const int64_t needed = int64_t{strip.rows[static_cast<size_t>(content.row)].topIndent} + contentHeight(content.blocks) + last.bottomIndent;
        if (needed > available && !last.exactHeight)
            last.height = static_cast<int32_t>(std::min<int64_t>(int64_t{last.height} + needed - available, kMaxRowHeight));
    }
    // Tops are assigned only after every height is final, because growing a merge's last row moves
    // every row below it.
    int64_t y = top;
    for (TableStripRow& stripRow : strip.rows) {
        stripRow.top = static_cast<int32_t>(y);
        y = std::min(y + stripRow.height, kMaxTableBottom);
    }

    // Content into place, by vertical alignment, then shared out over the rows it spans.
    for (CellContent& content : contents) {
        const std::vector<const model::TableCell*> group = model::verticalSpanCells(*content.cell);
        const int32_t lastRow = std::min(rowCount - 1, content.row + static_cast<int32_t>(group.size()) - 1);
        const TableStripRow& first = strip.rows[static_cast<size_t>(content.row)];
        const TableStripRow& last = strip.rows[static_cast<size_t>(lastRow)];
        const int32_t textTop = first.top + first.topIndent;
        // The room runs from the first row's text top to above the last row's bottom indent, so
        // for a merged cell it covers every row it spans.
        const int32_t room = last.top + last.height - last.bottomIndent - textTop;
        // Content taller than its room gets 0 extra, so it starts at the text top and runs past
        // the bottom indent.
        const int32_t extra = std::max(0, room - contentHeight(content.blocks));
        int32_t dy = textTop;
        dy += alignmentOffset(strip.rows[static_cast<size_t>(content.row)].cells[static_cast<size_t>(content.cell->indexInRow())].alignment, extra);
        for (CellContentBlock& block : content.blocks) {
            moveBlock(block, 0, dy);
            int32_t rowIndex = content.row;
            // A block goes to the row whose top it has reached: with row tops 0, 100 and 200, a
            // block at 150 goes to row 1.
            while (rowIndex < lastRow && block.top >= strip.rows[static_cast<size_t>(rowIndex) + 1].top)
                ++rowIndex;
            // The group holds one cell per spanned row in order; the check below catches a group
            // entry that does not stand in the chosen row.
            const model::TableCell* owner = group[static_cast<size_t>(rowIndex - content.row)];
            std::vector<TableStripCell>& cells = strip.rows[static_cast<size_t>(rowIndex)].cells;
            if (owner->rowIndex() != rowIndex || owner->indexInRow() >= static_cast<int32_t>(cells.size())) {
                // A merge that skips rows: the content stays with the cell that holds it.
                rowIndex = content.row;
                owner = content.cell;
            }
            // Blocks are pushed in their order, so each strip cell's blocks stay top to bottom.
            strip.rows[static_cast<size_t>(rowIndex)].cells[static_cast<size_t>(owner->indexInRow())].blocks.push_back(std::move(block));
        }
    }
    return strip;
}

std::vector<CellContentBlock> TableStripBuilder::formatCell(const model::TableCell& cell, int32_t left, int32_t right, int32_t depth)
{
    Level& own = level(depth);
    // The host is reset for this cell's text width and the controller resumed at y = 0, dropping
    // whatever the previous cell of this depth left behind.
    own.host.reset(left, right, 0);
    own.rows.resume({0, 1, 0, 0, false});
    std::vector<CellContentBlock> blocks;
    const auto takeRows = [&] {
        // Each formatted text row becomes one block of its own, with the row's bounds as the
        // block's extent.
        for (Row& row : own.host.takeRows()) {
            CellContentBlock& block = blocks.emplace_back();
            block.top = row.bounds.y;
            block.bottom = row.bounds.y + row.bounds.height;
            block.rows.push_back(std::move(row));
        }
    };
    const model::TableCellsManager& cells = pieceTable_.tableCellsManager();
    // The cell's last paragraph is capped at the story's last paragraph.
    const ParagraphIndex end(std::min(cell.endParagraphIndex().value(), pieceTable_.paragraphCount() - 1));
    ParagraphIndex paragraph = cell.startParagraphIndex();
    while (paragraph <= end) {
        const model::TableCell* inner = cells.cell(paragraph);
        // A paragraph that belongs to another cell is inside a nested table; at the depth limit
        // its paragraphs are formatted here as plain text instead.
        if (inner && inner != &cell && depth + 1 < kMaxNestingDepth) {
            const model::Table* nested = &inner->table();
            // Walks up from the inner cell's table to the one whose parent cell is this cell, so
            // paragraphs of deeper tables resolve to the table directly inside this cell.
            while (nested->parentCell() && nested->parentCell() != &cell)
                nested = &nested->parentCell()->table();
            // Only a table that ends within this cell is laid out as a nested strip; otherwise the
            // paragraph is formatted as text below.
            if (nested->parentCell() == &cell && nested->endParagraphIndex() <= end) {
                // Rows formatted so far are flushed first, so blocks stay in top-to-bottom order
                // around the nested table.
                takeRows();
                const int32_t top = own.rows.continuation().currentY;
                TableStrip strip = buildAt(*nested, left, right, top, depth + 1);
                for (TableStripRow& row : strip.rows)
                    blocks.push_back(blockOfRow(row));
                // The strip was built at `top`, so its height is its absolute bottom; an empty
                // strip gives 0 and the bottom stays at `top`. Formatting resumes there, so
                // following paragraphs go below the table.
                const int32_t bottom = std::max(top, strip.height());
                own.host.reset(left, right, bottom);
                own.rows.resume({bottom, 1, 0, 0, false});
                // Skips every paragraph of the nested table, which its strip already covers.
                paragraph = ParagraphIndex(nested->endParagraphIndex().value() + 1);
                continue;
            }
        }
        const ParagraphBoxCollection& boxes = source_.boxesToFormat(paragraph);
        if (boxes.boxes.empty()) {
            ++paragraph; // hidden whole: no rows
            continue;
        }
        // The column edges are forced to the cell's text edges whatever the source returns, and
        // the paragraph is marked as being in a table cell.
        ParagraphLayoutSettings settings = source_.paragraphSettings(paragraph, left, right);
        settings.columnLeft = left;
        settings.columnRight = right;
        settings.inTableCell = true;
        own.boxes.beginParagraph(boxes, settings);
        // Formats rows until the paragraph finishes; the rows pile up in the host until takeRows
        // collects them.
        while (own.boxes.formatNextRow() != FormattingProcess::Finish) {
        }
        ++paragraph;
    }
    // Collects the rows of the paragraphs after the last nested table, or of the whole cell if it
    // has none.
    takeRows();
    return blocks;
}

} // namespace velmo::layout
