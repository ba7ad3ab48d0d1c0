#include "layout/floating/floating_object_vertical_position_calculator.h"

#include "layout/floating/floating_internal.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {
namespace {

using floating_internal::Span;
using model::ShapeRelativeVerticalPosition;
using model::ShapeVerticalAlignment;

/// The margin strips above and below the text, each from the paper's edge to the margin.
[[nodiscard]] Span topStrip(const FloatingObjectPlacementInfo& p) noexcept { return {p.pageBounds.y, p.pageClientBounds.y}; }
[[nodiscard]] Span bottomStrip(const FloatingObjectPlacementInfo& p) noexcept
{
    return {floating_internal::verticalSpan(p.pageClientBounds).end, floating_internal::verticalSpan(p.pageBounds).end};
}

/// Whether a margin position stands for the strip above the text: top and inside do, bottom and
/// outside stand for the strip below it.
[[nodiscard]] bool isTopStrip(ShapeRelativeVerticalPosition type) noexcept
{
    return type == ShapeRelativeVerticalPosition::TopMargin || type == ShapeRelativeVerticalPosition::InsideMargin;
}

[[nodiscard]] Span referenceSpan(ShapeRelativeVerticalPosition type, const FloatingObjectPlacementInfo& p) noexcept
{
    switch (type) {
    case ShapeRelativeVerticalPosition::Page: return floating_internal::verticalSpan(p.pageBounds);
    case ShapeRelativeVerticalPosition::Margin: return floating_internal::verticalSpan(p.pageClientBounds);
    case ShapeRelativeVerticalPosition::Line:
    case ShapeRelativeVerticalPosition::Paragraph: return {p.currentRowTop, p.currentRowTop};
    case ShapeRelativeVerticalPosition::TopMargin:
    case ShapeRelativeVerticalPosition::BottomMargin:
    case ShapeRelativeVerticalPosition::InsideMargin:
    case ShapeRelativeVerticalPosition::OutsideMargin: return isTopStrip(type) ? topStrip(p) : bottomStrip(p);
    }
    return floating_internal::verticalSpan(p.pageBounds);
}

/// Where an offset counts from: the top of the reference, except below the text, where it counts
/// from the paper's bottom edge.
[[nodiscard]] int64_t offsetOrigin(ShapeRelativeVerticalPosition type, const FloatingObjectPlacementInfo& p) noexcept
{
    const Span reference = referenceSpan(type, p);
    switch (type) {
    case ShapeRelativeVerticalPosition::BottomMargin:
    case ShapeRelativeVerticalPosition::OutsideMargin: return reference.end;
    case ShapeRelativeVerticalPosition::Page:
    case ShapeRelativeVerticalPosition::Margin:
    case ShapeRelativeVerticalPosition::Line:
    case ShapeRelativeVerticalPosition::Paragraph:
    case ShapeRelativeVerticalPosition::TopMargin:
    case ShapeRelativeVerticalPosition::InsideMargin: break;
    }
    return reference.start;
}

/// What a percentage offset is a percentage of. Below the text it is the strip's height with its
/// sign turned (client bottom − page bottom), so that it counts up from the paper's edge.
[[nodiscard]] int64_t percentReference(ShapeRelativeVerticalPosition type, const FloatingObjectPlacementInfo& p) noexcept
{
    switch (type) {
    case ShapeRelativeVerticalPosition::Page: return p.pageBounds.height;
    case ShapeRelativeVerticalPosition::Margin:
    case ShapeRelativeVerticalPosition::Line:
    case ShapeRelativeVerticalPosition::Paragraph: return p.pageClientBounds.height;
    case ShapeRelativeVerticalPosition::TopMargin:
    case ShapeRelativeVerticalPosition::BottomMargin:
    case ShapeRelativeVerticalPosition::InsideMargin:
    case ShapeRelativeVerticalPosition::OutsideMargin: {
        const Span strip = isTopStrip(type) ? topStrip(p) : bottomStrip(p);
        return isTopStrip(type) ? strip.end - strip.start : strip.start - strip.end;
    }
    }
    return p.pageBounds.height;
}

} // namespace

int32_t FloatingObjectVerticalPositionCalculator::calculateAbsolutePosition(const model::FloatingObjectFormatting& properties,
                                                                           const FloatingObjectPlacementInfo& placement, int32_t height) const
{
    const model::FloatingObjectInfo& info = properties.info();
    const bool aligned = info.verticalPositionAlignment != ShapeVerticalAlignment::None;
    // An aligned object laid out in its table cell stands at the cell column's top.
    if (aligned && placement.inTable && info.layoutInTableCell)
        return placement.columnBounds.y;
    const Span reference = referenceSpan(info.verticalPositionType, placement);
    switch (info.verticalPositionAlignment) {
    case ShapeVerticalAlignment::Top:
    case ShapeVerticalAlignment::Inside: return floating_internal::clampToInt32(floating_internal::alignStart(reference));
    case ShapeVerticalAlignment::Center: return floating_internal::clampToInt32(floating_internal::alignCenter(reference, height));
    case ShapeVerticalAlignment::Bottom:
    case ShapeVerticalAlignment::Outside: return floating_internal::clampToInt32(floating_internal::alignEnd(reference, height));
    case ShapeVerticalAlignment::None: break;
    }
    const bool percent = properties.uses(model::UseFloatingObjectOption::UsePercentOffset) && info.percentOffset.y != 0;
    const int64_t offset = percent ? floating_internal::percentOf(percentReference(info.verticalPositionType, placement), info.percentOffset.y)
                                   : converter_.toLayoutUnits(info.offset.y);
    return floating_internal::clampToInt32(offsetOrigin(info.verticalPositionType, placement) + offset);
}

int32_t FloatingObjectVerticalPositionCalculator::calculateHeight(const model::FloatingObjectFormatting& properties,
                                                                 const FloatingObjectPlacementInfo& placement) const
{
    const model::FloatingObjectInfo& info = properties.info();
    if (!properties.uses(model::UseFloatingObjectOption::UseRelativeHeight) || info.relativeHeight.height <= 0)
        return std::max(0, converter_.toLayoutUnits(info.actualSize.height));
    using From = model::FloatingObjectRelativeFromVertical;
    const auto strip = [&](bool top) {
        const Span span = top ? topStrip(placement) : bottomStrip(placement);
        return span.end - span.start;
    };
    int64_t reference = placement.pageClientBounds.height;
    switch (info.relativeHeight.from) {
    case From::Margin: reference = placement.pageClientBounds.height; break;
    case From::Page: reference = placement.pageBounds.height; break;
    case From::TopMargin:
    case From::InsideMargin: reference = strip(true); break;
    case From::BottomMargin:
    case From::OutsideMargin: reference = strip(false); break;
    }
    return std::max(0, floating_internal::percentOf(reference, info.relativeHeight.height));
}

} // namespace velmo::layout
