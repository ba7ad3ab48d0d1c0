#include "model/tables/table_cell_borders.h"

#include "model/document_model.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_style.h"
#include "model/tables/table_style_resolution.h"
#include "model/tables/table_widths_calculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmo::model {
namespace {

using Edge = TableBorderEdge;
using Part = ConditionalTableStyleFormattingType;
using S = BorderLineStyle;

BorderInfo line(BorderLineStyle style, int32_t width = 10)
{
    return {style, kEmptyColor, width};
}

class TableCellBordersTest : public ::testing::Test {
protected:
    Table& makeTable(int32_t rows, int32_t cells)
    {
        return document_.mainPieceTable().insertTable(DocumentLogPosition(0), rows, cells);
    }

    /// A table with the given number of cells per row, one paragraph each.
    Table& makeTableOfRows(const std::vector<int32_t>& cellsPerRow)
    {
        PieceTable& story = document_.mainPieceTable();
        int32_t paragraphs = 0;
        for (const int32_t cells : cellsPerRow)
            paragraphs += cells;
        for (int32_t count = 1; count < paragraphs; ++count)
            story.insertParagraph(DocumentLogPosition(0));
        auto built = std::make_unique<Table>(story, nullptr);
        int32_t paragraph = 0;
        for (const int32_t cells : cellsPerRow) {
            TableRow& row = built->appendRow();
            for (int32_t cell = 0; cell < cells; ++cell, ++paragraph)
                row.appendCell(ParagraphIndex(paragraph), ParagraphIndex(paragraph));
        }
        return story.tableCellsManager().insertTable(std::move(built));
    }

    static void setCellBorder(TableCell& cell, Edge edge, BorderInfo border)
    {
        cell.changeProperties([&](TableCellPropertiesInfo& properties) {
            properties.borders[static_cast<size_t>(edge)] = border;
            properties.use(tableCellBorderOption(edge));
        });
    }

    static void setMerging(Table& table, int32_t row, int32_t cell, MergingState state)
    {
        table.cell(row, cell)->changeProperties(
            [state](TableCellPropertiesInfo& properties) { properties.verticalMerging = state; });
    }

    static void setSpan(Table& table, int32_t row, int32_t cell, int32_t span)
    {
        table.cell(row, cell)->changeProperties([span](TableCellPropertiesInfo& properties) { properties.columnSpan = span; });
    }

    /// A table style whose own table borders are Single outside, Wave between rows and Dotted
    /// between columns; its first row sets cell borders Double left and right, Thick at the
    /// bottom and Dashed between its cells; its first column sets a Triple top.
    int32_t addStyleWithRowAndColumnBorders()
    {
        auto style = std::make_unique<TableStyle>(document_, u"Bordered");
        auto& tables = document_.cache().tablePropertiesCache();
        auto& cells = document_.cache().tableCellPropertiesCache();
        TablePropertiesInfo own = tables[0];
        for (const Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
            own.borders[static_cast<size_t>(edge)] = line(S::Single);
        own.borders[static_cast<size_t>(Edge::InsideHorizontal)] = line(S::Wave);
        own.borders[static_cast<size_t>(Edge::InsideVertical)] = line(S::Dotted);
        for (const Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom, Edge::InsideHorizontal, Edge::InsideVertical})
            own.use(tableBorderOption(edge));
        style->formattingCore().tablePropertiesIndex = tables.add(own);

        auto cellBorders = [&](std::initializer_list<std::pair<Edge, BorderInfo>> borders) {
            TableCellPropertiesInfo record = cells[0];
            for (const auto& [edge, border] : borders) {
                record.borders[static_cast<size_t>(edge)] = border;
                record.use(tableCellBorderOption(edge));
            }
            return cells.add(record);
        };
        style->formattingCore(Part::FirstRow).cellPropertiesIndex = cellBorders({{Edge::Left, line(S::Double)},
                                                                                 {Edge::Right, line(S::Double)},
                                                                                 {Edge::Bottom, line(S::Thick)},
                                                                                 {Edge::InsideVertical, line(S::Dashed)}});
        style->formattingCore(Part::FirstColumn).cellPropertiesIndex = cellBorders({{Edge::Top, line(S::Triple)}});
        return document_.styles().tableStyles().append(std::move(style));
    }

    DocumentModel document_;
};

TEST_F(TableCellBordersTest, ARowOrColumnBorderFramesItsStretchOfTheTable)
{
    const int32_t style = addStyleWithRowAndColumnBorders();
    const struct {
        const char* name;
        int32_t rows;
        int32_t row;
        int32_t cell;
        Edge edge;
        BorderLineStyle expected;
    } cases[] = {
        {"first row, left edge of the table", 3, 0, 0, Edge::Left, S::Double},
        {"first row, between cells: the row's inside border", 3, 0, 1, Edge::Left, S::Dashed},
        {"first row, right edge of the table", 3, 0, 2, Edge::Right, S::Double},
        {"first row, right side inside", 3, 0, 1, Edge::Right, S::Dashed},
        {"first row, bottom inside the table: the row's own line under the header", 3, 0, 1, Edge::Bottom, S::Thick},
        {"second row, bottom: the table's inside border", 3, 1, 1, Edge::Bottom, S::Wave},
        {"a one-row table: the first row's bottom is the table's", 1, 0, 1, Edge::Bottom, S::Thick},
        {"first column, top of the table", 3, 0, 0, Edge::Top, S::Triple},
        {"first column, top inside the table", 3, 1, 0, Edge::Top, S::Wave},
        {"first column, left edge from the table", 3, 1, 0, Edge::Left, S::Single},
        {"a middle cell between columns", 3, 1, 1, Edge::Left, S::Dotted},
        {"a middle cell in the first row: the row's top is the table's", 3, 0, 1, Edge::Top, S::Single},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Table& table = makeTable(testCase.rows, 3);
        table.setStyleIndex(style);
        table.changeProperties([](TablePropertiesInfo& properties) {
            properties.generalSettings.tableLook = TableLookType::ApplyFirstRow | TableLookType::ApplyFirstColumn;
            properties.use(TablePropertiesOptions::UseTableLook);
        });
        EXPECT_EQ(actualCellBorder(*table.cell(testCase.row, testCase.cell), testCase.edge).style, testCase.expected);
    }
}

TEST_F(TableCellBordersTest, VerticalSides)
{
    const struct {
        const char* name;
        BorderInfo leftCellRight;
        BorderInfo rightCellLeft;
        int32_t spacing;
        BorderInfo expectedLeftSideOfRightCell;
    } cases[] = {
        {"the heavier wins for both cells", line(S::Double), line(S::Single), 0, line(S::Double)},
        {"a missing border loses", line(S::None, 0), line(S::Dashed, 20), 0, line(S::Dashed, 20)},
        {"a full tie keeps the left cell's",
         {S::Single, opaqueColor(0, 0, 0), 10},
         {S::Single, opaqueColor(0, 0, 0), 10},
         0,
         {S::Single, opaqueColor(0, 0, 0), 10}},
        {"cell spacing keeps each cell's own", line(S::Double), line(S::Single), 20, line(S::Single)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Table& table = makeTable(1, 2);
        setCellBorder(*table.cell(0, 0), Edge::Right, testCase.leftCellRight);
        setCellBorder(*table.cell(0, 1), Edge::Left, testCase.rightCellLeft);
        if (testCase.spacing > 0) {
            // The table's spacing, which the row does not override, counts for the row.
            table.changeProperties([&](TablePropertiesInfo& properties) {
                properties.cellSpacing = {WidthUnitType::ModelUnits, testCase.spacing};
                properties.use(TablePropertiesOptions::UseCellSpacing);
            });
        }
        const DrawnBorder drawn = drawnVerticalBorder(*table.cell(0, 1), Edge::Left);
        EXPECT_EQ(drawn.border, testCase.expectedLeftSideOfRightCell);
        EXPECT_EQ(drawn.width, TableBorderCalculator::actualWidth(drawn.border.style, drawn.border.width));
        if (testCase.spacing == 0) {
            EXPECT_EQ(drawnVerticalBorder(*table.cell(0, 0), Edge::Right), drawn) << "both cells draw the same line";
        }
    }
}

TEST_F(TableCellBordersTest, AVerticallyMergedCellIsAsWideAsItsWidestSide)
{
    // Column 0 merged over rows 0-1; row 1's part has the thick right side.
    Table& table = makeTable(3, 2);
    table.setStyleIndex(document_.styles().tableStyles().styleIndexByName(u"Table Simple 1"));
    setMerging(table, 0, 0, MergingState::Restart);
    setMerging(table, 1, 0, MergingState::Continue);
    setCellBorder(*table.cell(1, 0), Edge::Right, line(S::Single, 60));

    EXPECT_EQ(drawnVerticalBorder(*table.cell(0, 0), Edge::Right).width, 60);
    EXPECT_EQ(drawnVerticalBorder(*table.cell(0, 0), Edge::Right).border.width, 10) << "the line itself is the row's own";
    EXPECT_EQ(drawnVerticalBorder(*table.cell(1, 0), Edge::Right).width, 60);
    EXPECT_EQ(drawnVerticalBorder(*table.cell(2, 0), Edge::Right).width, 10) << "below the merge";
    EXPECT_EQ(drawnVerticalBorder(*table.cell(0, 0), Edge::Left).width, 10);

    class NoContent final : public ITableCellContentMeasurer {
    public:
        ParagraphContentWidths measureParagraph(const PieceTable&, ParagraphIndex) const override { return {}; }
    } measurer;
    table.changeProperties([](TablePropertiesInfo& properties) {
        properties.cellMargins = {};
        properties.use(TablePropertiesOptions::UseLeftMargin);
        properties.use(TablePropertiesOptions::UseRightMargin);
    });
    const TableWidthsCalculator widths(measurer, [](int32_t value) { return value; });
    EXPECT_EQ(widths.calculateCellWidths(*table.cell(1, 0), 0).totalHorizontalMargins, 10 + 60)
        << "the merged cell's room for borders counts its widest right side";
    EXPECT_EQ(widths.calculateCellWidths(*table.cell(2, 0), 0).totalHorizontalMargins, 10 + 10);
}

TEST_F(TableCellBordersTest, HorizontalBoundariesFollowMergesAndColumns)
{
    const DrawnBorder single{line(S::Single), 10};
    const DrawnBorder doubleLine{line(S::Double), 30};
    // Column 0 merged over rows 0-1; row 3 is one cell across both columns, under a Double
    // bottom of row 2's second cell.
    Table& table = makeTableOfRows({2, 2, 2, 1});
    table.setStyleIndex(document_.styles().tableStyles().styleIndexByName(u"Table Simple 1"));
    setMerging(table, 0, 0, MergingState::Restart);
    setMerging(table, 1, 0, MergingState::Continue);
    setSpan(table, 3, 0, 2);
    setCellBorder(*table.cell(2, 1), Edge::Bottom, line(S::Double));

    using Segments = std::vector<HorizontalBorderSegment>;
    const struct {
        int32_t boundary;
        Segments expected;
    } cases[] = {
        {0, {{0, 1, single}}},
        {1, {{1, 1, single}}}, // nothing inside the merge
        {2, {{0, 1, single}}},
        {3, {{0, 0, single}, {1, 1, doubleLine}}},
        {4, {{0, 1, single}}},
        {5, {}},
        {-1, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.boundary);
        EXPECT_EQ(horizontalBorderSegments(table, testCase.boundary), testCase.expected);
    }

    EXPECT_FALSE(drawnCellBorders(*table.cell(0, 0)).bottom.isDrawn());
    EXPECT_FALSE(drawnCellBorders(*table.cell(1, 0)).top.isDrawn());
    EXPECT_EQ(drawnCellBorders(*table.cell(0, 1)).bottom, single);
    EXPECT_EQ(drawnCellBorders(*table.cell(3, 0)).top, doubleLine) << "the strongest along the side";
    EXPECT_EQ(drawnCellBorders(*table.cell(2, 0)).bottom, single);
}

TEST_F(TableCellBordersTest, MergeGroups)
{
    Table& table = makeTable(4, 1);
    setMerging(table, 1, 0, MergingState::Restart);
    setMerging(table, 2, 0, MergingState::Continue);
    setMerging(table, 3, 0, MergingState::Continue);
    const std::vector<const TableCell*> group{table.cell(1, 0), table.cell(2, 0), table.cell(3, 0)};
    EXPECT_EQ(verticalSpanCells(*table.cell(2, 0)), group);
    EXPECT_EQ(verticalSpanCells(*table.cell(1, 0)), group);
    EXPECT_EQ(verticalSpanCells(*table.cell(0, 0)), std::vector<const TableCell*>{table.cell(0, 0)});
}

} // namespace
} // namespace velmo::model
