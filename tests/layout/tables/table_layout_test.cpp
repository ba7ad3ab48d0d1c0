#include "layout/layout_test_support.h"

#include "model/pictures/picture_editing.h"
#include "model/story/paragraph.h"
#include "model/tables/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace velmo::layout::testing {
namespace {

using model::Table;
using model::TableCell;
using model::TableCellPropertiesInfo;
using model::TablePropertiesInfo;
using model::TablePropertiesOptions;
using model::TableRowPropertiesInfo;
using model::WidthUnitInfo;
using model::WidthUnitType;

WidthUnitInfo twips(int32_t value) { return {WidthUnitType::ModelUnits, value}; }

/// Where a row stands: its page (1-based), paragraph, left and top.
struct RowPlace {
    int32_t page = 0;
    int32_t paragraph = 0;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const RowPlace&) const = default;
};

void PrintTo(const RowPlace& place, std::ostream* out)
{
    *out << "{page " << place.page << ", paragraph " << place.paragraph << ", x " << place.x << ", y " << place.y << "}";
}

/// Tables over one paragraph per cell, laid out with the fixed-metrics font in a column 2000 wide
/// and 2000 high (ten rows of text). Cells are fixed-width without margins or borders, so that a
/// cell's text starts at its edge and a row is as tall as its text.
class TableDocument {
public:
    model::PieceTable& story() { return fixture.story(); }

    /// One paragraph per text, formatted as the fixture writes its paragraphs.
    void write(const std::vector<std::u16string>& texts)
    {
        for (size_t index = 0; index < texts.size(); ++index) {
            if (index > 0)
                story().insertParagraph(story().documentEndLogPosition());
            story().insertText(story().documentEndLogPosition(), texts[index]);
        }
        fixture.write({});
    }

    Table& makeTable(int32_t firstParagraph, int32_t rows, int32_t cells, int32_t cellWidth = 1000)
    {
        Table& table = story().createTable(ParagraphIndex(firstParagraph), rows, cells);
        plain(table, cellWidth);
        return table;
    }

    static void plain(Table& table, int32_t cellWidth)
    {
        table.changeProperties([](TablePropertiesInfo& properties) {
            properties.cellMargins = {twips(0), twips(0), twips(0), twips(0)};
            properties.use(TablePropertiesOptions::UseLeftMargin);
            properties.use(TablePropertiesOptions::UseRightMargin);
            properties.use(TablePropertiesOptions::UseTopMargin);
            properties.use(TablePropertiesOptions::UseBottomMargin);
            properties.generalSettings.tableLayout = model::TableLayoutType::Fixed;
            properties.use(TablePropertiesOptions::UseTableLayout);
        });
        table.forEachCell([cellWidth](TableCell& cell) {
            cell.changeProperties([cellWidth](TableCellPropertiesInfo& properties) {
                properties.preferredWidth = twips(cellWidth);
                properties.use(model::TableCellPropertiesOptions::UsePreferredWidth);
            });
        });
    }

    static void changeRow(Table& table, int32_t row, const std::function<void(TableRowPropertiesInfo&)>& change)
    {
        table.row(row).changeProperties(change);
    }
    static void changeCell(Table& table, int32_t row, int32_t cell, const std::function<void(TableCellPropertiesInfo&)>& change)
    {
        table.cell(row, cell)->changeProperties(change);
    }

    [[nodiscard]] static std::vector<RowPlace> places(const DocumentLayout& layout)
    {
        std::vector<RowPlace> result;
        for (const Page& page : layout.pages) {
            forEachRow(page, [&](const Row& row) {
                result.push_back({page.pageIndex + 1, row.paragraphIndex.value(), row.bounds.x, row.bounds.y});
            });
        }
        return result;
    }

    /// The cell rectangles of every page, in order, as (page, x, y, width, height).
    [[nodiscard]] static std::vector<std::vector<int32_t>> cellRectangles(const DocumentLayout& layout)
    {
        std::vector<std::vector<int32_t>> result;
        for (const Page& page : layout.pages) {
            for (const PageArea& area : page.areas) {
                for (const Column& column : area.columns) {
                    for (const TableCellArea& cell : column.tableCells)
                        result.push_back({page.pageIndex + 1, cell.bounds.x, cell.bounds.y, cell.bounds.width, cell.bounds.height});
                }
            }
        }
        return result;
    }

    LayoutFixture fixture{2000, 2000};
};

TEST(TableLayoutTest, CellsStandSideBySideAndTheRowIsAsTallAsItsTallestCell)
{
    TableDocument doc;
    doc.fixture.write({u"aa", u"bbbbbb bbbbbb", u"after"});
    doc.makeTable(0, 1, 2);
    const DocumentLayout layout = doc.fixture.layOut();
    EXPECT_EQ(TableDocument::places(layout), (std::vector<RowPlace>{{1, 0, 1000, 1000}, {1, 1, 2000, 1000}, {1, 1, 2000, 1200}, {1, 2, 1000, 1400}}));
    EXPECT_EQ(TableDocument::cellRectangles(layout), (std::vector<std::vector<int32_t>>{{1, 1000, 1000, 1000, 400}, {1, 2000, 1000, 1000, 400}}));
}

TEST(TableLayoutTest, RowHeightFollowsItsRule)
{
    struct Case {
        const char* name;
        model::HeightUnitInfo height;
        int32_t afterTop; // the paragraph after the one-row table, whose text is one row (200) tall
    };
    const Case cases[] = {
        {"auto", {model::HeightUnitType::Auto, 0}, 1200},
        {"at least, taller than the text", {model::HeightUnitType::Minimum, 500}, 1500},
        {"at least, shorter than the text", {model::HeightUnitType::Minimum, 100}, 1200},
        {"exact, shorter than the text", {model::HeightUnitType::Exact, 150}, 1150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument test;
        test.fixture.write({u"a", u"after"});
        Table& table = test.makeTable(0, 1, 1);
        TableDocument::changeRow(table, 0, [&](TableRowPropertiesInfo& properties) {
            properties.height = c.height;
            properties.use(model::TableRowPropertiesOptions::UseHeight);
        });
        const std::vector<RowPlace> rows = TableDocument::places(test.fixture.layOut());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].y, c.afterTop);
    }
}

TEST(TableLayoutTest, CellContentIsAlignedVerticallyOnceTheRowHeightIsKnown)
{
    struct Case {
        const char* name;
        model::TableCellVerticalAlignment alignment;
        int32_t top; // of the one-row cell beside a three-row one
    };
    const Case cases[] = {
        {"top", model::TableCellVerticalAlignment::Top, 1000},
        {"center", model::TableCellVerticalAlignment::Center, 1200},
        {"bottom", model::TableCellVerticalAlignment::Bottom, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument test;
        test.fixture.write({u"aaaaaaaaa aaaaaaaaa aaaaaaaaa", u"b"});
        Table& table = test.makeTable(0, 1, 2);
        TableDocument::changeCell(table, 0, 1, [&](TableCellPropertiesInfo& properties) {
            properties.verticalAlignment = c.alignment;
            properties.use(model::TableCellPropertiesOptions::UseVerticalAlignment);
        });
        const std::vector<RowPlace> rows = TableDocument::places(test.fixture.layOut());
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3], (RowPlace{1, 1, 2000, c.top}));
    }
}

TEST(TableLayoutTest, VerticallyMergedCellSpansItsRowsAndTheLastOneGrows)
{
    TableDocument doc;
    // Left column merged over two rows, five rows of text tall; right column one row of text each.
    doc.fixture.write({u"aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa", u"x", u"", u"y", u"after"});
    Table& table = doc.makeTable(0, 2, 2);
    TableDocument::changeCell(table, 0, 0, [](TableCellPropertiesInfo& properties) { properties.verticalMerging = model::MergingState::Restart; });
    TableDocument::changeCell(table, 1, 0, [](TableCellPropertiesInfo& properties) { properties.verticalMerging = model::MergingState::Continue; });
    const DocumentLayout layout = doc.fixture.layOut();
    // The merged text's rows go with the table row they begin in, so that they can break with it.
    EXPECT_EQ(TableDocument::places(layout), (std::vector<RowPlace>{{1, 0, 1000, 1000},
                                                                    {1, 1, 2000, 1000},
                                                                    {1, 0, 1000, 1200},
                                                                    {1, 0, 1000, 1400},
                                                                    {1, 0, 1000, 1600},
                                                                    {1, 0, 1000, 1800},
                                                                    {1, 3, 2000, 1200},
                                                                    {1, 4, 1000, 2000}}))
        << "the continuation cell's paragraph is not laid out; the second row takes what the merged text needs";
    EXPECT_EQ(TableDocument::cellRectangles(layout), (std::vector<std::vector<int32_t>>{
                                          {1, 1000, 1000, 1000, 1000}, {1, 2000, 1000, 1000, 200}, {1, 2000, 1200, 1000, 800}}))
        << "the merged cell is one rectangle over both rows";
}

TEST(TableLayoutTest, TableBreaksAcrossPagesWithItsHeaderRowRepeated)
{
    TableDocument doc;
    std::vector<std::u16string> texts{u"H"};
    for (int row = 1; row <= 15; ++row)
        texts.push_back(u"r" + std::u16string(1, static_cast<char16_t>(u'a' + row)));
    texts.push_back(u"after");
    doc.write(texts);
    Table& table = doc.makeTable(0, 16, 1);
    TableDocument::changeRow(table, 0, [](TableRowPropertiesInfo& properties) {
        properties.header = true;
        properties.use(model::TableRowPropertiesOptions::UseHeader);
    });
    const std::vector<RowPlace> rows = TableDocument::places(doc.fixture.layOut());
    std::vector<RowPlace> expected;
    for (int32_t row = 0; row < 10; ++row)
        expected.push_back({1, row, 1000, 1000 + 200 * row});
    expected.push_back({2, 0, 1000, 1000}); // the header again
    for (int32_t row = 10; row < 16; ++row)
        expected.push_back({2, row, 1000, 1200 + 200 * (row - 10)});
    expected.push_back({2, 16, 1000, 2400});
    EXPECT_EQ(rows, expected);
}

TEST(TableLayoutTest, RowTallerThanAPageBreaksInsideItsCells)
{
    TableDocument doc;
    std::u16string words;
    for (int word = 0; word < 15; ++word)
        words += u"aaaaaaaaa ";
    doc.fixture.write({words, u"b", u"after"});
    doc.makeTable(0, 1, 2);
    const DocumentLayout layout = doc.fixture.layOut();
    const std::vector<RowPlace> rows = TableDocument::places(layout);
    ASSERT_EQ(rows.size(), 17u);
    for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(rows[static_cast<size_t>(row)], (RowPlace{1, 0, 1000, 1000 + 200 * row}));
    EXPECT_EQ(rows[10], (RowPlace{1, 1, 2000, 1000}));
    for (int32_t row = 0; row < 5; ++row)
        EXPECT_EQ(rows[static_cast<size_t>(11 + row)], (RowPlace{2, 0, 1000, 1000 + 200 * row}));
    EXPECT_EQ(rows[16], (RowPlace{2, 2, 1000, 2000}));
    EXPECT_EQ(TableDocument::cellRectangles(layout), (std::vector<std::vector<int32_t>>{
                                          {1, 1000, 1000, 1000, 2000}, {1, 2000, 1000, 1000, 2000},
                                          {2, 1000, 1000, 1000, 1000}, {2, 2000, 1000, 1000, 1000}}));
}

TEST(TableLayoutTest, BottomAlignedCellBesideARowBrokenAcrossPagesEndsAtTheRowsBottom)
{
    TableDocument doc;
    std::u16string words;
    for (int word = 0; word < 15; ++word)
        words += u"aaaaaaaaa ";
    doc.fixture.write({words, u"b", u"after"});
    Table& table = doc.makeTable(0, 1, 2);
    TableDocument::changeCell(table, 0, 1, [](TableCellPropertiesInfo& properties) {
        properties.verticalAlignment = model::TableCellVerticalAlignment::Bottom;
        properties.use(model::TableCellPropertiesOptions::UseVerticalAlignment);
    });
    const std::vector<RowPlace> rows = TableDocument::places(doc.fixture.layOut());
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[9], (RowPlace{1, 0, 1000, 2800})) << "the long cell fills the first page";
    EXPECT_EQ(rows[14], (RowPlace{2, 0, 1000, 1800}));
    EXPECT_EQ(rows[15], (RowPlace{2, 1, 2000, 1800})) << "beside the long cell's last line";
    EXPECT_EQ(rows[16], (RowPlace{2, 2, 1000, 2000}));
}

TEST(TableLayoutTest, RowBelowOtherContentBreaksUnlessItMayNotThenMovesWhole)
{
    struct Case {
        const char* name;
        bool cantSplit;
        std::vector<RowPlace> tableRows;
    };
    const Case cases[] = {
        {"breaks", false, {{1, 8, 1000, 2600}, {1, 8, 1000, 2800}, {2, 8, 1000, 1000}, {2, 8, 1000, 1200}}},
        {"moves whole", true, {{2, 8, 1000, 1000}, {2, 8, 1000, 1200}, {2, 8, 1000, 1400}, {2, 8, 1000, 1600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument test;
        test.fixture.write({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa", u"after"});
        Table& table = test.makeTable(8, 1, 1);
        TableDocument::changeRow(table, 0, [&](TableRowPropertiesInfo& properties) {
            properties.cantSplit = c.cantSplit;
            properties.use(model::TableRowPropertiesOptions::UseCantSplit);
        });
        const std::vector<RowPlace> rows = TableDocument::places(test.fixture.layOut());
        ASSERT_EQ(rows.size(), 13u);
        EXPECT_EQ(std::vector<RowPlace>(rows.begin() + 8, rows.begin() + 12), c.tableRows);
    }
}

TEST(TableLayoutTest, NestedTableLaysItsCellsOutInsideTheOuterCell)
{
    TableDocument doc;
    doc.fixture.write({u"", u"after"});
    Table& outer = doc.makeTable(0, 1, 1, 2000);
    const DocumentLogPosition start = doc.story().paragraph(outer.cell(0, 0)->startParagraphIndex()).logPosition();
    doc.story().insertParagraph(start);
    doc.story().insertParagraph(start);
    Table& inner = doc.story().createTable(ParagraphIndex(0), 1, 2);
    TableDocument::plain(inner, 1000);
    doc.story().insertText(doc.story().paragraph(ParagraphIndex(1)).logPosition(), u"y");
    doc.story().insertText(doc.story().paragraph(ParagraphIndex(0)).logPosition(), u"x");
    ASSERT_EQ(inner.nestedLevel(), 1);

    const DocumentLayout layout = doc.fixture.layOut();
    EXPECT_EQ(TableDocument::places(layout), (std::vector<RowPlace>{{1, 0, 1000, 1000}, {1, 1, 2000, 1000}, {1, 2, 1000, 1200}, {1, 3, 1000, 1400}}));
    EXPECT_EQ(TableDocument::cellRectangles(layout), (std::vector<std::vector<int32_t>>{
                                          {1, 1000, 1000, 2000, 400}, {1, 1000, 1000, 1000, 200}, {1, 2000, 1000, 1000, 200}}))
        << "the outer cell first, then the nested ones";
}

TEST(TableLayoutTest, ResetInsideATableGivesTheLayoutFromScratch)
{
    TableDocument doc;
    // The table begins low on the first page and ends on the second.
    std::vector<std::u16string> texts{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"before", u"H", u"h"};
    for (int row = 0; row < 22; ++row)
        texts.push_back(u"row " + std::u16string(1, static_cast<char16_t>(u'a' + row)));
    texts.push_back(u"after");
    doc.write(texts);
    Table& table = doc.makeTable(8, 12, 2);
    TableDocument::changeRow(table, 0, [](TableRowPropertiesInfo& properties) {
        properties.header = true;
        properties.use(model::TableRowPropertiesOptions::UseHeader);
    });

    DocumentFormatter formatter(doc.fixture.document(), doc.fixture.measurer());
    formatter.format();
    ASSERT_EQ(formatter.layout().pages.size(), 3u);
    // Text typed into a cell near the table's end makes its row taller.
    const ParagraphIndex edited = table.cell(10, 1)->startParagraphIndex();
    doc.story().insertText(doc.story().paragraph(edited).logPosition(), u"aaaaaaaaa aaaaaaaaa aaaaaaaaa ");
    formatter.boxCache().clear(); // the runs after the edit moved
    EXPECT_EQ(formatter.resetFrom(edited), ParagraphIndex(7)) << "the table restarts as a whole, after the paragraph before it";
    while (formatter.formatNextRow()) {
    }

    DocumentFormatter fresh(doc.fixture.document(), doc.fixture.measurer());
    const DocumentLayout& expected = fresh.format();
    EXPECT_EQ(dumpLayoutText(formatter.layout(), doc.story()), dumpLayoutText(expected, doc.story()));
    EXPECT_EQ(TableDocument::cellRectangles(formatter.layout()), TableDocument::cellRectangles(expected));
    EXPECT_EQ(TableDocument::places(formatter.layout()), TableDocument::places(expected));
}

TEST(TableLayoutTest, NoteReferencesInCellsCountOnInStoryOrder)
{
    TableDocument doc;
    doc.fixture.write({u"a", u"b", u"c", u"d"});
    for (int32_t paragraph = 0; paragraph < 4; ++paragraph) {
        const DocumentLogPosition at(doc.story().paragraph(ParagraphIndex(paragraph)).logPosition().value() + 1);
        model::InputPosition position = doc.story().createInputPosition(at);
        doc.fixture.document().insertNote(position, model::RunKind::FootNote);
    }
    doc.makeTable(1, 1, 2);
    const DocumentLayout layout = doc.fixture.layOut();
    std::vector<std::u16string> texts;
    forEachRow(layout.pages.front(), [&](const Row& row) { texts.push_back(rowText(doc.story(), row)); });
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"a1", u"b2", u"c3", u"d4"}));
}

TEST(TableLayoutTest, PictureAnchoredInACellStandsOnThePageItsRowLandsOn)
{
    TableDocument doc;
    std::vector<std::u16string> texts;
    for (int row = 0; row < 12; ++row)
        texts.push_back(u"r" + std::u16string(1, static_cast<char16_t>(u'a' + row)));
    texts.push_back(u"after");
    doc.write(texts);
    Table& table = doc.makeTable(0, 12, 1);
    const DocumentLogPosition anchor(doc.story().paragraph(table.cell(11, 0)->startParagraphIndex()).logPosition().value() + 1);
    model::insertFloatingPicture(doc.story(), anchor, *model::pngPicture(doc.fixture.document(), 40, 40));
    const DocumentLayout layout = doc.fixture.layOut();
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_TRUE(layout.pages[0].floatingObjects.empty());
    EXPECT_EQ(layout.pages[1].floatingObjects.size(), 1u) << "the last row of the table is on the second page";
}

TEST(TableLayoutTest, AbsurdTablePropertiesStillLayEveryParagraphOut)
{
    TableDocument doc;
    doc.fixture.write({u"a", u"b", u"c", u"d", u"e", u"f", u"after"});
    Table& table = doc.makeTable(0, 3, 2);
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    table.changeProperties([](TablePropertiesInfo& properties) {
        properties.indent = twips(std::numeric_limits<int32_t>::min());
        properties.use(TablePropertiesOptions::UseTableIndent);
        properties.cellMargins = {twips(kHuge), twips(kHuge), twips(kHuge), twips(-kHuge)};
        properties.cellSpacing = twips(-5);
        properties.use(TablePropertiesOptions::UseCellSpacing);
    });
    TableDocument::changeRow(table, 0, [](TableRowPropertiesInfo& properties) {
        properties.height = {model::HeightUnitType::Exact, kHuge};
        properties.gridBefore = 500;
        properties.use(model::TableRowPropertiesOptions::UseHeight);
        properties.use(model::TableRowPropertiesOptions::UseGridBefore);
    });
    TableDocument::changeRow(table, 1, [](TableRowPropertiesInfo& properties) {
        properties.height = {model::HeightUnitType::Minimum, kHuge};
        properties.use(model::TableRowPropertiesOptions::UseHeight);
    });
    TableDocument::changeCell(table, 0, 1, [](TableCellPropertiesInfo& properties) {
        properties.columnSpan = 1000;
        properties.verticalMerging = model::MergingState::Continue; // continues nothing
        properties.preferredWidth = twips(kHuge);
    });
    TableDocument::changeCell(table, 2, 0, [](TableCellPropertiesInfo& properties) {
        properties.verticalMerging = model::MergingState::Restart; // in the last row
        properties.borders[static_cast<size_t>(model::TableBorderEdge::Top)] = {model::BorderLineStyle::Single, 0, kHuge, 0, false, false};
        properties.use(model::TableCellPropertiesOptions::UseTopBorder);
    });

    const DocumentLayout layout = doc.fixture.layOut();
    std::vector<int32_t> paragraphs;
    for (const RowPlace& place : TableDocument::places(layout)) {
        if (paragraphs.empty() || paragraphs.back() != place.paragraph)
            paragraphs.push_back(place.paragraph);
    }
    std::sort(paragraphs.begin(), paragraphs.end());
    EXPECT_EQ(paragraphs, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_LE(layout.pages.size(), 10u);
}

} // namespace
} // namespace velmo::layout::testing
