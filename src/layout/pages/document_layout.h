#pragma once

#include "core/positions.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_object_box.h"
#include "layout/floating/paragraph_frame_box.h"
#include "layout/formatter/page_field_text.h"
#include "model/formatting/alpha_color.h"
#include "model/formatting/border_info.h"
#include "model/pictures/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmo::model {
class PieceTable;
}

namespace velmo::layout {

/// The background of a paragraph with shading, behind its rows in one column.
struct ParagraphShading {
    model::Rectangle bounds;
    model::AlphaColor color = 0;
};

/// One side of a table cell as drawn: a line of `width` layout units (none when 0), centred on
/// the cell's edge.
struct TableCellBorderLine {
    int32_t width = 0;
    model::AlphaColor color = 0;
    model::BorderLineStyle style = model::BorderLineStyle::None;

    [[nodiscard]] bool isDrawn() const noexcept { return width > 0; }
    bool operator==(const TableCellBorderLine&) const = default;
};

/// The part of a table cell that lies in one column: its rectangle (margins included), its
/// borders and its background. A cell broken across columns has one part in each; a vertically
/// merged cell one over the rows it spans in the column.
struct TableCellArea {
    model::Rectangle bounds;
    TableCellBorderLine left;
    TableCellBorderLine right;
    TableCellBorderLine top;
    TableCellBorderLine bottom;
    model::AlphaColor background = 0; // 0: none
    int32_t nestingLevel = 0;         // 0 for a cell of a top-level table

    bool operator==(const TableCellArea&) const = default;
};

/// One column of a page area: its rows, top to bottom, in paragraph order, and the cells of the
/// tables laid out in it (outer tables' cells before the cells nested in them).
struct Column {
    model::Rectangle bounds;
    std::vector<Row> rows;
    std::vector<TableCellArea> tableCells;
};

/// A stretch of a page laid out under one section's columns. A page holds one area per section
/// that runs on it: a continuous section break begins a new area below the previous one.
struct PageArea {
    model::Rectangle bounds;
    SectionIndex sectionIndex;
    std::vector<Column> columns;
};

/// A header or footer laid out on a page: the rows of its story in one column. The area is cut
/// to the content; a footer's ends at its available bottom.
struct HeaderFooterArea {
    const model::PieceTable* pieceTable = nullptr; // the header's or footer's story, owned by the document
    PageArea area;
    std::vector<ParagraphShading> shadings;
};

/// The text of a text box placed on a page, in the box's content bounds.
struct TextBoxArea {
    RunIndex anchorRunIndex;
    ParagraphIndex anchorParagraphIndex;
    HeaderFooterArea content;
};

/// Paragraphs of the main story laid out in a frame of their own on a page.
struct ParagraphFrameArea {
    ParagraphFrameBox box;
    ParagraphIndex lastParagraphIndex;
    PageArea area; // one column at the frame's content bounds
};

/// A row's line number, drawn left of its column.
struct LineNumberBox {
    model::Rectangle bounds; // the number's width, the row's top and height
    int32_t baseline = 0;    // from the page's top
    int32_t number = 0;
    int32_t fontIndex = 0;
};

/// One page, in layout units from the page's top-left corner.
struct Page {
    model::Rectangle bounds;       // (0, 0, page width, page height)
    model::Rectangle clientBounds; // inside the margins, below the header and above the footer
    int32_t pageIndex = 0;         // position in the layout
    int32_t pageOrdinal = 1;       // the number the page shows
    /// Blank pages skipped so far by sections that start on an odd or an even page.
    int32_t numSkippedPages = 0;
    /// The document's page count as known when the page was made; the final count once the
    /// whole story is laid out.
    int32_t numPages = 1;
    std::vector<PageArea> areas;
    std::vector<ParagraphShading> shadings;
    /// The floating objects placed on the page, in the order they were met.
    std::vector<FloatingObjectBox> floatingObjects;
    /// The text of those that are text boxes.
    std::vector<TextBoxArea> textBoxes;
    std::vector<ParagraphFrameArea> frames;
    bool primaryFormattingComplete = false;
    bool secondaryFormattingComplete = false;
    std::optional<HeaderFooterArea> header;
    std::optional<HeaderFooterArea> footer;
    /// Made when the page is complete, for sections that number their lines.
    std::vector<LineNumberBox> lineNumbers;

    /// The section the page begins with.
    [[nodiscard]] SectionIndex sectionIndex() const noexcept { return areas.empty() ? SectionIndex(0) : areas.front().sectionIndex; }
};

/// The numbers PAGE and NUMPAGES fields show on `page`.
[[nodiscard]] inline PageNumbers pageNumbersOf(const Page& page) noexcept { return {page.pageOrdinal, page.sectionIndex(), page.numPages}; }

/// Calls `visit(row)` for every row of the page's main story, in order.
template <typename PageType, typename Visit>
void forEachRow(PageType& page, Visit visit)
{
    for (auto& area : page.areas) {
        for (auto& column : area.columns) {
            for (auto& row : column.rows)
                visit(row);
        }
    }
}

/// Calls `visit(row, column)` for every row of the page's main story, in order.
template <typename PageType, typename Visit>
void forEachRowInColumn(PageType& page, Visit visit)
{
    for (auto& area : page.areas) {
        for (auto& column : area.columns) {
            for (auto& row : column.rows)
                visit(row, column);
        }
    }
}

/// How many rows of the main story the page holds.
[[nodiscard]] inline size_t rowCount(const Page& page) noexcept
{
    size_t count = 0;
    for (const PageArea& area : page.areas) {
        for (const Column& column : area.columns)
            count += column.rows.size();
    }
    return count;
}

/// A laid-out document: its pages in order, in the layout unit of `unitsPerInch`.
struct DocumentLayout {
    int32_t unitsPerInch = 1440;
    std::vector<Page> pages;
    /// The number of pages including blank ones skipped by odd and even section starts.
    int32_t pageCount = 0;
};

} // namespace velmo::layout
