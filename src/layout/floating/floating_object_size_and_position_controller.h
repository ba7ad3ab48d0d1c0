#pragma once

#include "core/positions.h"
#include "layout/floating/floating_object_box.h"
#include "layout/floating/floating_object_horizontal_position_calculator.h"
#include "layout/floating/floating_object_placement_info.h"
#include "layout/floating/floating_object_vertical_position_calculator.h"

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
class FloatingObject;
} // namespace velmo::model

namespace velmo::layout {

/// Makes the box of a floating object from its properties, shape and content: size (actual or
/// relative), position, outline, a text box's inner margins, and the wrap distances.
class FloatingObjectSizeAndPositionController {
public:
    /// The converter outlives the controller.
    explicit FloatingObjectSizeAndPositionController(const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : converter_(converter), horizontal_(converter), vertical_(converter)
    {
    }

    /// The box of `object`, anchored in run `anchorRun` of paragraph `anchorParagraph`.
    [[nodiscard]] FloatingObjectBox createBox(const model::FloatingObject& object, RunIndex anchorRun, ParagraphIndex anchorParagraph,
                                              const FloatingObjectPlacementInfo& placement) const;

private:
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    FloatingObjectHorizontalPositionCalculator horizontal_;
    FloatingObjectVerticalPositionCalculator vertical_;
};

} // namespace velmo::layout
