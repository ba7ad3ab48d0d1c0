#pragma once

#include "layout/painting/layout_painter.h"

#include <optional>

namespace velmo::layout {

/// Passes drawing on to another painter, joining glyph runs that follow each other in one face,
/// size and colour on one baseline into a single run: a row of words becomes one text object
/// rather than one per word. Anything else drawn first sends the pending run on, so the order of
/// what overlaps stays as drawn. A joined run carries no text offsets.
class GlyphRunBatcher final : public ILayoutPainter {
public:
    explicit GlyphRunBatcher(ILayoutPainter& target) noexcept : target_(target) {}
    ~GlyphRunBatcher() override { flush(); }
    GlyphRunBatcher(const GlyphRunBatcher&) = delete;
    GlyphRunBatcher& operator=(const GlyphRunBatcher&) = delete;

    void beginPage(model::Size pageSize) override;
    void endPage() override;
    void drawGlyphRun(const GlyphRun& run, model::Point origin, model::AlphaColor color) override;
    void fillRectangle(const model::Rectangle& bounds, model::AlphaColor color) override;
    void drawLine(const model::Rectangle& bounds, model::AlphaColor color, LineStyle style) override;
    void drawImage(const model::Rectangle& bounds, const model::OfficeImage& image) override;

    /// Sends the pending run on.
    void flush();

private:
    struct Pending {
        GlyphRun run;
        model::Point origin;
        model::AlphaColor color = 0;
    };
    [[nodiscard]] bool joins(const GlyphRun& run, model::Point origin, model::AlphaColor color) const noexcept;

    ILayoutPainter& target_;
    std::optional<Pending> pending_;
};

} // namespace velmo::layout
