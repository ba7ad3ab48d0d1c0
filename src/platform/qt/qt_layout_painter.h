#pragma once

#include "layout/painting/layout_painter.h"
#include "platform/qt/raw_font_cache.h"

#include <QImage>

#include <cstdint>
#include <unordered_map>

class QPainter;

namespace velmo::platform {

class IImageCodec;

/// Draws laid-out pages with a QPainter: glyphs by index from the font files the layout measured
/// with, at the positions it computed, and lines, fills and pictures. Layout units map to device
/// units as x × deviceDpi / unitsPerInch. Subclasses say where a page goes (an image, a PDF page).
class QtLayoutPainter : public layout::ILayoutPainter {
public:
    /// `codec` (must outlive the painter) decodes pictures.
    QtLayoutPainter(int32_t unitsPerInch, double deviceDpi, const IImageCodec& codec);
    ~QtLayoutPainter() override;

    void drawGlyphRun(const layout::GlyphRun& run, model::Point origin, model::AlphaColor color) override;
    void fillRectangle(const model::Rectangle& bounds, model::AlphaColor color) override;
    void drawLine(const model::Rectangle& bounds, model::AlphaColor color, layout::LineStyle style) override;
    void drawImage(const model::Rectangle& bounds, const model::OfficeImage& image) override;

protected:
    /// The painter of the page being drawn, or null between pages.
    void setPainter(QPainter* painter) noexcept { painter_ = painter; }
    [[nodiscard]] double toDevice(double layoutValue) const noexcept { return layoutValue * scale_; }

private:
    void drawCharacters(const layout::GlyphRun& run, double pixelSize);
    void drawEmboldening(const layout::GlyphRun& run, const QRawFont& font, double pixelSize);
    [[nodiscard]] const QImage& decodedImage(const model::OfficeImage& image);

    QPainter* painter_ = nullptr;
    double scale_;
    const IImageCodec& codec_;
    RawFontCache fonts_;
    std::unordered_map<const model::OfficeImage*, QImage> images_; // null image: could not decode
};

} // namespace velmo::platform
