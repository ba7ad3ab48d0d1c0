#include "layout/painting/glyph_run_batcher.h"

namespace velmo::layout {

void GlyphRunBatcher::beginPage(model::Size pageSize)
{
    flush();
    target_.beginPage(pageSize);
}

void GlyphRunBatcher::endPage()
{
    flush();
    target_.endPage();
}

bool GlyphRunBatcher::joins(const GlyphRun& run, model::Point origin, model::AlphaColor color) const noexcept
{
    if (!pending_)
        return false;
    const GlyphRun& last = pending_->run;
    return origin.y == pending_->origin.y && color == pending_->color && run.fontFile == last.fontFile && run.faceIndex == last.faceIndex
        && run.emSize == last.emSize && run.syntheticBold == last.syntheticBold && run.syntheticItalic == last.syntheticItalic
        && !run.fontFile.empty();
}

void GlyphRunBatcher::drawGlyphRun(const GlyphRun& run, model::Point origin, model::AlphaColor color)
{
    if (!joins(run, origin, color)) {
        flush();
        pending_ = Pending{run, origin, color};
        return;
    }
    GlyphRun& joined = pending_->run;
    const double shift = static_cast<double>(origin.x) - pending_->origin.x;
    joined.glyphIndices.insert(joined.glyphIndices.end(), run.glyphIndices.begin(), run.glyphIndices.end());
    for (const double x : run.xPositions)
        joined.xPositions.push_back(x + shift);
    // The joined glyphs come from several texts: no one text for offsets to point into.
    joined.textOffsets.clear();
}

void GlyphRunBatcher::fillRectangle(const model::Rectangle& bounds, model::AlphaColor color)
{
    flush();
    target_.fillRectangle(bounds, color);
}

void GlyphRunBatcher::drawLine(const model::Rectangle& bounds, model::AlphaColor color, LineStyle style)
{
    flush();
    target_.drawLine(bounds, color, style);
}

void GlyphRunBatcher::drawImage(const model::Rectangle& bounds, const model::OfficeImage& image)
{
    flush();
    target_.drawImage(bounds, image);
}

void GlyphRunBatcher::flush()
{
    if (!pending_)
        return;
    target_.drawGlyphRun(pending_->run, pending_->origin, pending_->color);
    pending_.reset();
}

} // namespace velmo::layout
