#pragma once

#include "layout/boxes/row.h"
#include "layout/painting/layout_painter.h"
#include "layout/pages/document_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmo::model {
class Paragraph;
class PieceTable;
}

namespace velmo::layout {

class IFontMeasurer;

/// Walks laid-out pages of the main story and draws them through a painter: the header and the
/// footer (each with a painter over its own story), then table cell backgrounds, paragraph
/// shading, highlights, text, list markers, tab leaders, inline pictures, underlines and
/// strike-outs, table cell borders, and line numbers.
/// Text comes from the story (a box's characters from its start to its end position) and glyphs
/// from the measurer the layout was made with, so each glyph lands where the layout measured it.
/// Marks, spaces and zero-width boxes draw nothing.
class PagePainter {
public:
    /// `pieceTable` and `measurer` must outlive the painter; `unitsPerInch` is the layout's unit.
    PagePainter(const model::PieceTable& pieceTable, const IFontMeasurer& measurer, int32_t unitsPerInch) noexcept;

    /// Draws `page` between a beginPage and an endPage of `painter`.
    void paint(const Page& page, ILayoutPainter& painter) const;

    /// The characters of the story from `start` to `end`, both inclusive, as a box shows them.
    [[nodiscard]] std::u16string boxText(const FormatterPosition& start, const FormatterPosition& end) const;

private:
    /// The text of the text box `object`.
    void paintTextBox(const Page& page, const FloatingObjectBox& object, ILayoutPainter& painter) const;
    /// Pictures and text boxes floating behind the text, or those in front of it.
    void paintFloatingObjects(const Page& page, bool behindText, ILayoutPainter& painter) const;
    /// Table cell backgrounds, shadings, then the rows of `areas` (backgrounds, content, lines), then
    /// table cell borders.
    void paintAreas(std::span<const ParagraphShading> shadings, std::span<const PageArea> areas, const PageNumbers& numbers,
                    ILayoutPainter& painter) const;
    void paintLineNumber(const LineNumberBox& number, ILayoutPainter& painter) const;
    void paintCellBorders(const TableCellArea& cell, ILayoutPainter& painter) const;
    void paintRowBackground(const Row& row, ILayoutPainter& painter) const;
    void paintRowContent(const Row& row, const Column& column, const PageNumbers& numbers, ILayoutPainter& painter) const;
    void paintRowLines(const Row& row, ILayoutPainter& painter) const;
    [[nodiscard]] model::AlphaColor markerColor(const model::Paragraph& paragraph) const;
    void paintBox(const Box& box, const Row& row, const Column& column, const PageNumbers& numbers, ILayoutPainter& painter) const;
    void paintText(std::u16string_view text, const Box& box, int32_t baseline, model::AlphaColor color,
                   ILayoutPainter& painter) const;
    void paintLeader(const Box& box, const Row& row, const Column& column, int32_t baseline, model::AlphaColor color,
                     ILayoutPainter& painter) const;
    void paintPicture(const Box& box, int32_t baseline, ILayoutPainter& painter) const;

    const model::PieceTable& pieceTable_;
    const IFontMeasurer& measurer_;
    int32_t unitsPerInch_;
};

} // namespace velmo::layout
