#include "layout/floating/floating_objects_current_horizontal_position_controller.h"

#include "layout/floating/floating_internal.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {
namespace {

// Twips: an area at the row's left narrower than this holds no text beside an object, nor does
// any other area narrower than the second.
constexpr int32_t kMinFirstAreaWidth = 180;
constexpr int32_t kMinAreaWidth = 144;

using floating_internal::Span;

[[nodiscard]] bool intersectsBand(const model::Rectangle& r, const TextAreaBand& band) noexcept
{
    const Span across = floating_internal::horizontalSpan(r);
    const Span down = floating_internal::verticalSpan(r);
    return down.start < int64_t{band.top} + band.height && down.end > band.top && across.start < band.right && across.end > band.left;
}

/// Takes start..end out of the areas, splitting the one it falls inside.
void removeSpan(std::vector<TextArea>& areas, int64_t start, int64_t end)
{
    if (start >= end)
        return;
    for (size_t index = 0; index < areas.size();) {
        TextArea& area = areas[index];
        if (end <= area.left || start >= area.right) {
            ++index;
            continue;
        }
        const bool keepsLeft = start > area.left;
        const bool keepsRight = end < area.right;
        if (keepsLeft && keepsRight) {
            const TextArea rightPart{static_cast<int32_t>(end), area.right};
            area.right = static_cast<int32_t>(start);
            areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(index) + 1, rightPart);
            index += 2;
        } else if (keepsLeft) {
            area.right = static_cast<int32_t>(start);
            ++index;
        } else if (keepsRight) {
            area.left = static_cast<int32_t>(end);
            ++index;
        } else {
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

/// The obstacles already taken out of the band, for the limits of the sides that follow.
class ProcessedSpans {
public:
    explicit ProcessedSpans(const TextAreaBand& band) noexcept : band_(band) {}
    void add(Span span) { spans_.push_back(span); }
    /// The nearest right edge of an obstacle wholly left of `span`, else the row's left.
    [[nodiscard]] int64_t leftLimit(Span span) const noexcept
    {
        int64_t limit = band_.left;
        for (const Span& other : spans_) {
            if (other.end <= span.start)
                limit = std::max(limit, other.end);
        }
        return limit;
    }
    /// The nearest left edge of an obstacle wholly right of `span`, else the row's right.
    [[nodiscard]] int64_t rightLimit(Span span) const noexcept
    {
        int64_t limit = band_.right;
        for (const Span& other : spans_) {
            if (other.start >= span.end)
                limit = std::min(limit, other.start);
        }
        return limit;
    }

private:
    const TextAreaBand& band_;
    std::vector<Span> spans_;
};

void removeFrames(const TextAreaBand& band, std::span<const ParagraphFrameBox> frames, std::vector<TextArea>& areas, ProcessedSpans& processed,
                  bool& removed)
{
    for (const ParagraphFrameBox& frame : frames) {
        if (frame.wrapType == model::ParagraphFrameTextWrapType::None || !intersectsBand(frame.extendedBounds, band))
            continue;
        const Span span = floating_internal::horizontalSpan(frame.extendedBounds);
        removeSpan(areas, span.start, span.end);
        if (frame.wrapType == model::ParagraphFrameTextWrapType::NotBeside)
            removeSpan(areas, processed.leftLimit(span), processed.rightLimit(span));
        processed.add(span);
        removed = true;
    }
}

void removeObjects(const TextAreaBand& band, std::span<const FloatingObjectBox> objects, std::vector<TextArea>& areas,
                   ProcessedSpans& processed, bool& removed)
{
    for (const FloatingObjectBox& object : objects) {
        if (!object.wrapsText() || !intersectsBand(object.extendedBounds, band))
            continue;
        removed = true;
        const Span span = floating_internal::horizontalSpan(object.extendedBounds);
        processed.add(span);
        if (object.wrapType == model::FloatingObjectTextWrapType::TopAndBottom) {
            areas.clear();
            continue;
        }
        removeSpan(areas, span.start, span.end);
        const int64_t leftLimit = processed.leftLimit(span);
        const int64_t rightLimit = processed.rightLimit(span);
        const int64_t leftSpace = span.start - leftLimit;
        const int64_t rightSpace = rightLimit - span.end;
        if (!object.canPutTextAtLeft || (object.putTextAtLargestSide && rightSpace > leftSpace))
            removeSpan(areas, leftLimit, span.start);
        if (!object.canPutTextAtRight || (object.putTextAtLargestSide && leftSpace > rightSpace))
            removeSpan(areas, span.end, rightLimit);
    }
}

} // namespace

void calculateTextAreas(const TextAreaBand& band, std::span<const ParagraphFrameBox> frames, std::span<const FloatingObjectBox> objects,
                        std::vector<TextArea>& areas)
{
    areas.clear();
    const int32_t right = static_cast<int32_t>(std::max<int64_t>(band.right, int64_t{band.left} + 1));
    areas.push_back({band.left, right});
    bool removed = false;
    ProcessedSpans processed(band);
    removeFrames(band, frames, areas, processed, removed);
    removeObjects(band, objects, areas, processed, removed);
    if (!removed)
        return;
    std::sort(areas.begin(), areas.end(), [](const TextArea& a, const TextArea& b) { return a.left < b.left; });
    const int64_t rowWidth = int64_t{band.right} - band.left;
    if (rowWidth < std::min(band.minFirstAreaWidth, band.minAreaWidth))
        return;
    std::erase_if(areas, [&](const TextArea& area) {
        const int32_t minimum = area.left == band.left ? band.minFirstAreaWidth : band.minAreaWidth;
        return area.width() < minimum;
    });
}

FloatingObjectsCurrentHorizontalPositionController::FloatingObjectsCurrentHorizontalPositionController(
    const model::DocumentModelUnitToLayoutUnitConverter& converter, int32_t columnBottom)
    : minFirstAreaWidth_(converter.toLayoutUnits(kMinFirstAreaWidth)),
      minAreaWidth_(converter.toLayoutUnits(kMinAreaWidth)),
      columnBottom_(columnBottom)
{
}

void FloatingObjectsCurrentHorizontalPositionController::addObject(const FloatingObjectBox& object)
{
    if (object.wrapsText())
        objects_.push_back(object);
}

void FloatingObjectsCurrentHorizontalPositionController::clear() noexcept
{
    frames_.clear();
    objects_.clear();
}

void FloatingObjectsCurrentHorizontalPositionController::textAreas(int32_t left, int32_t right, int32_t top, int32_t height,
                                                                  std::vector<TextArea>& areas) const
{
    const TextAreaBand band{left, right, top, height, minFirstAreaWidth_, minAreaWidth_};
    calculateTextAreas(band, frames_, objects_, areas);
}

} // namespace velmo::layout
