#pragma once

#include "layout/boxes/box.h"

#include <cstdint>

namespace velmo::layout {

/// Told when the row pass meets a floating object's anchor, so that the page places the object.
class IFloatingObjectAnchorObserver {
public:
    virtual ~IFloatingObjectAnchorObserver() = default;
    /// The anchor `anchor` stands at `x` in the row whose top is `rowTop` (layout units, page
    /// coordinates). Returns true when placing the object changed where the current row may hold
    /// text: the row is then laid again from its start. An object already placed (met again after
    /// such a restart) must answer false.
    [[nodiscard]] virtual bool anchorReached(const Box& anchor, int32_t x, int32_t rowTop) = 0;
};

} // namespace velmo::layout
