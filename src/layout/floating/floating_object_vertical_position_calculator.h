#pragma once

#include "layout/floating/floating_object_placement_info.h"
#include "model/pictures/floating_object_formatting.h"

#include <cstdint>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

/// Places a floating object down the page: aligned in, or offset from, the part of the page its
/// vertical position type names, and sizes its height when it is relative to a part of the page.
/// Inside stands for the top margin and outside for the bottom one.
class FloatingObjectVerticalPositionCalculator {
public:
    /// The converter outlives the calculator.
    explicit FloatingObjectVerticalPositionCalculator(const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : converter_(converter)
    {
    }

    /// The object's top edge for an object `height` high.
    [[nodiscard]] int32_t calculateAbsolutePosition(const model::FloatingObjectFormatting& properties,
                                                    const FloatingObjectPlacementInfo& placement, int32_t height) const;
    /// The height relative to a part of the page when the object has one, else its actual height.
    [[nodiscard]] int32_t calculateHeight(const model::FloatingObjectFormatting& properties, const FloatingObjectPlacementInfo& placement) const;

private:
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
};

} // namespace velmo::layout
