#pragma once

#include "core/positions.h"
#include "model/pictures/geometry.h"
#include "model/pictures/paragraph_frame_formatting.h"

#include <cstdint>

namespace velmo::layout {

/// A framed paragraph (or run of paragraphs sharing one frame) placed on a page like a box.
/// Layout units, page coordinates.
struct ParagraphFrameBox {
    /// The frame's own rectangle, from its position and size.
    model::Rectangle frameBounds;
    /// The shape: the frame widened by its left and right borders.
    model::Rectangle bounds;
    /// Where the frame's paragraphs go: the frame less its top and bottom borders.
    model::Rectangle contentBounds;
    /// The shape with the frame's distance from the text around it: what text wraps around.
    model::Rectangle extendedBounds;
    /// How wide the frame's paragraphs are laid out: the frame's width, or the column's when the
    /// frame has none and takes its content's width afterwards.
    int32_t layoutWidth = 0;
    model::ParagraphFrameTextWrapType wrapType = model::ParagraphFrameTextWrapType::Auto;
    ParagraphIndex firstParagraphIndex;
    /// Set once the frame is in the frames layout and wraps text: a restart keeps it where it is.
    bool positionLocked = false;

    // What the derived rectangles add to the frame (set with the frame bounds).
    int32_t leftGrowth = 0;
    int32_t rightGrowth = 0;
    int32_t topBorderWidth = 0;
    int32_t bottomBorderWidth = 0;
    int32_t horizontalDistance = 0;
    int32_t verticalDistance = 0;
};

} // namespace velmo::layout
