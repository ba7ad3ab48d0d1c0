#pragma once

#include "layout/floating/floating_object_placement_info.h"
#include "layout/floating/paragraph_frame_box.h"
#include "model/pictures/paragraph_frame_formatting.h"

#include <cstdint>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
class ParagraphFormattingInfo;
} // namespace velmo::model

namespace velmo::layout {

/// Sizes and positions paragraph frames from their merged frame properties, and fits a frame to
/// its content once the frame's paragraphs are laid out. Inside and outside follow the binding
/// side of the page (isInsideOnLeft), as for floating objects.
class ParagraphFrameBoxCalculator {
public:
    /// The converter outlives the calculator.
    explicit ParagraphFrameBoxCalculator(const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept : converter_(converter) {}

    /// The box of the frame `frame` whose first paragraph is `firstParagraph`, formatted with
    /// `paragraphFormatting` (for its borders).
    [[nodiscard]] ParagraphFrameBox createBox(const model::ParagraphFrameFormatting& frame,
                                              const model::ParagraphFormattingInfo& paragraphFormatting, ParagraphIndex firstParagraph,
                                              const FloatingObjectPlacementInfo& placement) const;

    /// Fits the frame to its laid-out content, `contentWidth` wide (the greatest right edge of a
    /// row's last visible box, less the column's left) and `contentHeight` high (last row's bottom
    /// less first row's top). The height becomes the content's under the Auto rule, and under
    /// AtLeast when the content is taller. A frame without a width takes the content's width and,
    /// when aligned rather than offset, moves so that its alignment holds for that width. Returns
    /// how far the frame moved horizontally: the frame's paragraphs move by as much.
    [[nodiscard]] int32_t fitToContent(ParagraphFrameBox& box, const model::ParagraphFrameFormatting& frame, int32_t contentWidth,
                                       int32_t contentHeight, int32_t pageIndex) const;

private:
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
};

} // namespace velmo::layout
