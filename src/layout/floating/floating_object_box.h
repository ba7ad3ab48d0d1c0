#pragma once

#include "core/positions.h"
#include "model/pictures/floating_object_formatting.h"
#include "model/pictures/geometry.h"

#include <cstdint>

namespace velmo::layout {

/// A floating object placed on a page. Layout units, page coordinates.
struct FloatingObjectBox {
    /// The shape, its outline included.
    model::Rectangle bounds;
    /// Where a text box's text goes (inside its margins); the picture's own rectangle otherwise.
    model::Rectangle contentBounds;
    /// The bounds with the space kept free around the object: what text wraps around.
    model::Rectangle extendedBounds;
    model::FloatingObjectTextWrapType wrapType = model::FloatingObjectTextWrapType::None;
    bool canPutTextAtLeft = false;
    bool canPutTextAtRight = false;
    /// Text stands on the object's larger side only.
    bool putTextAtLargestSide = false;
    int32_t zOrder = 0;
    bool isBehindDoc = false;
    bool isTextBox = false;
    RunIndex anchorRunIndex;
    ParagraphIndex anchorParagraphIndex;

    /// Whether the object takes room from the text beside it: not when it floats in front of or
    /// behind the text, nor when it sits in a line.
    [[nodiscard]] bool wrapsText() const noexcept
    {
        return wrapType != model::FloatingObjectTextWrapType::None && wrapType != model::FloatingObjectTextWrapType::Inline;
    }
};

} // namespace velmo::layout
