#include "layout/floating/floating_object_horizontal_position_calculator.h"

#include "layout/floating/floating_internal.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {
namespace {

using floating_internal::Span;
using model::ShapeHorizontalAlignment;
using model::ShapeRelativeHorizontalPosition;

/// The margin strips beside the text, each from the paper's edge to the margin.
[[nodiscard]] Span leftStrip(const FloatingObjectPlacementInfo& p) noexcept { return {p.pageBounds.x, p.pageClientBounds.x}; }
[[nodiscard]] Span rightStrip(const FloatingObjectPlacementInfo& p) noexcept
{
    return {floating_internal::horizontalSpan(p.pageClientBounds).end, floating_internal::horizontalSpan(p.pageBounds).end};
}

/// The strip an inside or outside position stands for on this page.
[[nodiscard]] bool stripIsLeft(ShapeRelativeHorizontalPosition type, int32_t pageIndex) noexcept
{
    if (type == ShapeRelativeHorizontalPosition::LeftMargin)
        return true;
    if (type == ShapeRelativeHorizontalPosition::RightMargin)
        return false;
    const bool insideLeft = isInsideOnLeft(pageIndex);
    return type == ShapeRelativeHorizontalPosition::InsideMargin ? insideLeft : !insideLeft;
}

[[nodiscard]] Span referenceSpan(ShapeRelativeHorizontalPosition type, const FloatingObjectPlacementInfo& p) noexcept
{
    switch (type) {
    case ShapeRelativeHorizontalPosition::Page: return floating_internal::horizontalSpan(p.pageBounds);
    case ShapeRelativeHorizontalPosition::Margin: return floating_internal::horizontalSpan(p.pageClientBounds);
    case ShapeRelativeHorizontalPosition::Column: return floating_internal::horizontalSpan(p.columnBounds);
    case ShapeRelativeHorizontalPosition::Character: return {p.currentHorizontalPosition, p.currentHorizontalPosition};
    case ShapeRelativeHorizontalPosition::LeftMargin:
    case ShapeRelativeHorizontalPosition::RightMargin:
    case ShapeRelativeHorizontalPosition::InsideMargin:
    case ShapeRelativeHorizontalPosition::OutsideMargin: return stripIsLeft(type, p.pageIndex) ? leftStrip(p) : rightStrip(p);
    }
    return floating_internal::horizontalSpan(p.pageBounds);
}

/// What a percentage offset is a percentage of. For a strip on the right it is the strip's width
/// with its sign turned (client right − page right), counted from the text's edge.
[[nodiscard]] int64_t percentReference(ShapeRelativeHorizontalPosition type, const FloatingObjectPlacementInfo& p) noexcept
{
    switch (type) {
    case ShapeRelativeHorizontalPosition::Page: return p.pageBounds.width;
    case ShapeRelativeHorizontalPosition::Margin:
    case ShapeRelativeHorizontalPosition::Column:
    case ShapeRelativeHorizontalPosition::Character: return p.pageClientBounds.width;
    case ShapeRelativeHorizontalPosition::LeftMargin:
    case ShapeRelativeHorizontalPosition::RightMargin:
    case ShapeRelativeHorizontalPosition::InsideMargin:
    case ShapeRelativeHorizontalPosition::OutsideMargin: {
        if (stripIsLeft(type, p.pageIndex)) {
            const Span strip = leftStrip(p);
            return strip.end - strip.start;
        }
        const Span strip = rightStrip(p);
        return strip.start - strip.end;
    }
    }
    return p.pageBounds.width;
}

} // namespace

int32_t FloatingObjectHorizontalPositionCalculator::calculateAbsolutePosition(const model::FloatingObjectFormatting& properties,
                                                                             const FloatingObjectPlacementInfo& placement, int32_t width) const
{
    const model::FloatingObjectInfo& info = properties.info();
    const Span reference = referenceSpan(info.horizontalPositionType, placement);
    const bool insideLeft = isInsideOnLeft(placement.pageIndex);
    switch (info.horizontalPositionAlignment) {
    case ShapeHorizontalAlignment::Left: return floating_internal::clampToInt32(floating_internal::alignStart(reference));
    case ShapeHorizontalAlignment::Center: return floating_internal::clampToInt32(floating_internal::alignCenter(reference, width));
    case ShapeHorizontalAlignment::Right: return floating_internal::clampToInt32(floating_internal::alignEnd(reference, width));
    case ShapeHorizontalAlignment::Inside:
    case ShapeHorizontalAlignment::Outside: {
        const bool left = (info.horizontalPositionAlignment == ShapeHorizontalAlignment::Inside) == insideLeft;
        return floating_internal::clampToInt32(left ? floating_internal::alignStart(reference) : floating_internal::alignEnd(reference, width));
    }
    case ShapeHorizontalAlignment::None: break;
    }
    // Offsets count from the left edge of the reference: of the strip for the margin types.
    const int64_t origin = reference.start;
    const bool percent = properties.uses(model::UseFloatingObjectOption::UsePercentOffset) && info.percentOffset.x != 0;
    const int64_t offset = percent ? floating_internal::percentOf(percentReference(info.horizontalPositionType, placement), info.percentOffset.x)
                                   : converter_.toLayoutUnits(info.offset.x);
    return floating_internal::clampToInt32(origin + offset);
}

int32_t FloatingObjectHorizontalPositionCalculator::calculateWidth(const model::FloatingObjectFormatting& properties,
                                                                  const FloatingObjectPlacementInfo& placement) const
{
    const model::FloatingObjectInfo& info = properties.info();
    if (!properties.uses(model::UseFloatingObjectOption::UseRelativeWidth) || info.relativeWidth.width <= 0)
        return std::max(0, converter_.toLayoutUnits(info.actualSize.width));
    using From = model::FloatingObjectRelativeFromHorizontal;
    int64_t reference = placement.pageClientBounds.width;
    const auto strip = [&](bool left) {
        const Span span = left ? leftStrip(placement) : rightStrip(placement);
        return span.end - span.start;
    };
    switch (info.relativeWidth.from) {
    case From::Margin: reference = placement.pageClientBounds.width; break;
    case From::Page: reference = placement.pageBounds.width; break;
    case From::LeftMargin: reference = strip(true); break;
    case From::RightMargin: reference = strip(false); break;
    case From::InsideMargin: reference = strip(isInsideOnLeft(placement.pageIndex)); break;
    case From::OutsideMargin: reference = strip(!isInsideOnLeft(placement.pageIndex)); break;
    }
    return std::max(0, floating_internal::percentOf(reference, info.relativeWidth.width));
}

} // namespace velmo::layout
