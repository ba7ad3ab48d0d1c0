#include "layout/floating/paragraph_frame_box_calculator.h"

#include "layout/floating/floating_internal.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {
namespace {

using floating_internal::Span;
using HorizontalAlignment = model::ParagraphFrameHorizontalPositionAlignment;
using VerticalAlignment = model::ParagraphFrameVerticalPositionAlignment;

// Twips a left or right border adds beside the frame, before the padding and the line itself.
constexpr int32_t kBorderGap = 15;
// Twips of padding a border keeps from the text when the frame has a horizontal padding.
constexpr int32_t kBorderPadding = 30;

[[nodiscard]] bool hasLine(const model::BorderInfo& border) noexcept
{
    return border.style != model::BorderLineStyle::Nil && border.style != model::BorderLineStyle::None
        && border.style != model::BorderLineStyle::Disabled;
}

/// Where an aligned frame's left edge stands in `span`. Halves are taken one by one, so a centred
/// frame stands at (left + right) div 2 − width div 2.
[[nodiscard]] int64_t alignedLeft(HorizontalAlignment alignment, Span span, int32_t width, int32_t pageIndex) noexcept
{
    const bool insideLeft = isInsideOnLeft(pageIndex);
    switch (alignment) {
    case HorizontalAlignment::Center: return (span.start + span.end) / 2 - width / 2;
    case HorizontalAlignment::Right: return span.end - width;
    case HorizontalAlignment::Inside: return insideLeft ? span.start : span.end - width;
    case HorizontalAlignment::Outside: return insideLeft ? span.end - width : span.start;
    case HorizontalAlignment::None:
    case HorizontalAlignment::Left: break;
    }
    return span.start;
}

[[nodiscard]] int64_t alignedTop(VerticalAlignment alignment, Span span, int32_t height) noexcept
{
    switch (alignment) {
    case VerticalAlignment::Center: return (span.start + span.end) / 2 - height / 2;
    case VerticalAlignment::Bottom:
    case VerticalAlignment::Outside: return span.end - height;
    case VerticalAlignment::None:
    case VerticalAlignment::Top:
    case VerticalAlignment::Inline:
    case VerticalAlignment::Inside: break;
    }
    return span.start;
}

/// How far left a frame that takes its content's width moves so that its alignment still holds:
/// not at all when it keeps its left edge, half the width when centred, all of it when it keeps
/// its right edge.
[[nodiscard]] int32_t moveForContentWidth(HorizontalAlignment alignment, int32_t width, int32_t pageIndex) noexcept
{
    const bool insideLeft = isInsideOnLeft(pageIndex);
    switch (alignment) {
    case HorizontalAlignment::Center: return width / 2;
    case HorizontalAlignment::Right: return width;
    case HorizontalAlignment::Inside: return insideLeft ? 0 : width;
    case HorizontalAlignment::Outside: return insideLeft ? width : 0;
    case HorizontalAlignment::None:
    case HorizontalAlignment::Left: break;
    }
    return 0;
}

/// Derives the shape, content and wrapping rectangles from the frame's own.
void setFrameBounds(ParagraphFrameBox& box, const model::Rectangle& frame) noexcept
{
    box.frameBounds = frame;
    box.bounds = floating_internal::grown(frame, box.leftGrowth, 0, box.rightGrowth, 0);
    box.contentBounds = floating_internal::grown(frame, 0, -box.topBorderWidth, 0, -box.bottomBorderWidth);
    box.extendedBounds = floating_internal::grown(box.bounds, box.horizontalDistance, box.verticalDistance, box.horizontalDistance,
                                                  box.verticalDistance);
}

} // namespace

ParagraphFrameBox ParagraphFrameBoxCalculator::createBox(const model::ParagraphFrameFormatting& frame,
                                                         const model::ParagraphFormattingInfo& paragraphFormatting, ParagraphIndex firstParagraph,
                                                         const FloatingObjectPlacementInfo& placement) const
{
    const model::ParagraphFrameFormattingInfo& info = frame.info();
    ParagraphFrameBox box;
    box.wrapType = info.textWrapType;
    box.firstParagraphIndex = firstParagraph;
    const int32_t width = std::max(0, converter_.toLayoutUnits(info.width));
    const int32_t height = std::max(0, converter_.toLayoutUnits(info.height));
    box.layoutWidth = width > 0 ? width : std::max(1, placement.columnBounds.width);

    Span horizontal;
    switch (info.horizontalPositionType) {
    case model::ParagraphFrameHorizontalPositionType::Page: horizontal = floating_internal::horizontalSpan(placement.pageBounds); break;
    case model::ParagraphFrameHorizontalPositionType::Column: horizontal = floating_internal::horizontalSpan(placement.columnBounds); break;
    case model::ParagraphFrameHorizontalPositionType::Margin: horizontal = floating_internal::horizontalSpan(placement.pageClientBounds); break;
    }
    Span vertical;
    switch (info.verticalPositionType) {
    case model::ParagraphFrameVerticalPositionType::Page: vertical = floating_internal::verticalSpan(placement.pageBounds); break;
    case model::ParagraphFrameVerticalPositionType::Paragraph: vertical = {placement.currentRowTop, placement.currentRowTop}; break;
    case model::ParagraphFrameVerticalPositionType::Margin: vertical = floating_internal::verticalSpan(placement.pageClientBounds); break;
    }
    const int64_t x = info.x != 0 ? horizontal.start + converter_.toLayoutUnits(info.x)
                                  : alignedLeft(info.horizontalPositionAlignment, horizontal, width, placement.pageIndex);
    const int64_t y = info.y != 0 ? vertical.start + converter_.toLayoutUnits(info.y) : alignedTop(info.verticalPositionAlignment, vertical, height);

    const int32_t padding = info.horizontalPadding != 0 ? kBorderPadding : 0;
    const auto sideGrowth = [&](const model::BorderInfo& border) {
        return hasLine(border) ? converter_.toLayoutUnits(kBorderGap + padding) + std::max(0, converter_.toLayoutUnits(border.width)) : 0;
    };
    const auto lineWidth = [&](const model::BorderInfo& border) { return hasLine(border) ? std::max(0, converter_.toLayoutUnits(border.width)) : 0; };
    box.leftGrowth = sideGrowth(paragraphFormatting.leftBorder());
    box.rightGrowth = sideGrowth(paragraphFormatting.rightBorder());
    box.topBorderWidth = lineWidth(paragraphFormatting.topBorder());
    box.bottomBorderWidth = lineWidth(paragraphFormatting.bottomBorder());
    box.horizontalDistance = std::max(0, converter_.toLayoutUnits(info.horizontalPadding));
    box.verticalDistance = std::max(0, converter_.toLayoutUnits(info.verticalPadding));
    setFrameBounds(box, {floating_internal::clampToInt32(x), floating_internal::clampToInt32(y), width, height});
    return box;
}

int32_t ParagraphFrameBoxCalculator::fitToContent(ParagraphFrameBox& box, const model::ParagraphFrameFormatting& frame, int32_t contentWidth,
                                                  int32_t contentHeight, int32_t pageIndex) const
{
    const model::ParagraphFrameFormattingInfo& info = frame.info();
    model::Rectangle bounds = box.frameBounds;
    contentHeight = std::max(0, contentHeight);
    switch (info.horizontalRule) {
    case model::ParagraphFrameHorizontalRule::Auto: bounds.height = contentHeight; break;
    case model::ParagraphFrameHorizontalRule::AtLeast: bounds.height = std::max(bounds.height, contentHeight); break;
    case model::ParagraphFrameHorizontalRule::Exact: break;
    }
    int32_t dx = 0;
    if (converter_.toLayoutUnits(info.width) <= 0) {
        bounds.width = std::max(0, contentWidth);
        // An offset frame keeps its left edge; an aligned one keeps its alignment.
        if (info.x == 0)
            dx = -moveForContentWidth(info.horizontalPositionAlignment, bounds.width, pageIndex);
        bounds.x = floating_internal::clampToInt32(int64_t{bounds.x} + dx);
    }
    setFrameBounds(box, bounds);
    return dx;
}

} // namespace velmo::layout
