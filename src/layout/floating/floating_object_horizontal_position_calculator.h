#pragma once

#include "layout/floating/floating_object_placement_info.h"
#include "model/pictures/floating_object_formatting.h"

#include <cstdint>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

/// Places a floating object across the page: aligned in, or offset from, the part of the page its
/// horizontal position type names, and sizes its width when it is relative to a part of the page.
/// Inside and outside follow the binding side of the page (isInsideOnLeft).
class FloatingObjectHorizontalPositionCalculator {
public:
    /// The converter outlives the calculator.
    explicit FloatingObjectHorizontalPositionCalculator(const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : converter_(converter)
    {
    }

    /// The object's left edge for an object `width` wide.
    [[nodiscard]] int32_t calculateAbsolutePosition(const model::FloatingObjectFormatting& properties,
                                                    const FloatingObjectPlacementInfo& placement, int32_t width) const;
    /// The width relative to a part of the page when the object has one, else its actual width.
    [[nodiscard]] int32_t calculateWidth(const model::FloatingObjectFormatting& properties, const FloatingObjectPlacementInfo& placement) const;

private:
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
};

} // namespace velmo::layout
