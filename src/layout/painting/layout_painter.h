#pragma once

#include "layout/fonts/font_measurer.h"
#include "model/formatting/alpha_color.h"
#include "model/pictures/geometry.h"

#include <cstdint>

namespace velmo::model {
class OfficeImage;
}

namespace velmo::layout {

/// How a line is drawn: its pattern along the line.
enum class LineStyle : uint8_t { Solid, Double, Dotted, Dashed, LongDashed, DashDotted, DashDotDotted, Wave, DoubleWave };

/// A surface laid-out pages are drawn onto, one page at a time. Every coordinate and size is in
/// layout units from the page's top-left corner; the painter maps them to its device. Colours are
/// always drawable ones (automatic colours are resolved before they reach a painter).
class ILayoutPainter {
public:
    virtual ~ILayoutPainter() = default;

    /// Starts a page of `pageSize`; every other call comes between beginPage and endPage.
    virtual void beginPage(model::Size pageSize) = 0;
    virtual void endPage() = 0;

    /// Glyphs of one face whose pen starts at `origin` on the baseline; each glyph sits at
    /// origin.x + its xPosition.
    virtual void drawGlyphRun(const GlyphRun& run, model::Point origin, model::AlphaColor color) = 0;
    /// A filled area: highlights and shading.
    virtual void fillRectangle(const model::Rectangle& bounds, model::AlphaColor color) = 0;
    /// A straight line filling `bounds`: horizontal when it is wider than tall, its thickness the
    /// other side. Underlines, strike-outs and borders.
    virtual void drawLine(const model::Rectangle& bounds, model::AlphaColor color, LineStyle style) = 0;
    /// A picture scaled into `bounds`; one the painter cannot decode is drawn as a framed placeholder.
    virtual void drawImage(const model::Rectangle& bounds, const model::OfficeImage& image) = 0;
};

} // namespace velmo::layout
