#pragma once

#include "model/pictures/geometry.h"

#include <cstdint>

namespace velmo::layout {

/// Where the formatter stands when a floating object or a frame is placed. Layout units, page
/// coordinates.
struct FloatingObjectPlacementInfo {
    model::Rectangle pageBounds;
    /// The area inside the page margins (that of the page's last area when it has several).
    model::Rectangle pageClientBounds;
    model::Rectangle columnBounds;
    int32_t currentHorizontalPosition = 0;
    int32_t currentRowTop = 0;
    int32_t pageIndex = 0;
    bool inTable = false;
};

/// Whether the binding side, where "inside" lies, is the left: on odd pages (page index 0, 2, 4…);
/// on even pages it is the right.
[[nodiscard]] constexpr bool isInsideOnLeft(int32_t pageIndex) noexcept { return (pageIndex & 1) == 0; }

} // namespace velmo::layout
