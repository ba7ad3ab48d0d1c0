#pragma once

#include "layout/boxes/box.h"

#include <cstdint>
#include <span>

namespace velmo::layout {

/// The index of the last visible box (text, objects), -1 when no box is visible: what follows it
/// is trailing white space and marks, which alignment and lines leave out.
[[nodiscard]] inline int32_t lastVisibleBoxIndex(std::span<const Box> boxes) noexcept
{
    for (size_t index = boxes.size(); index > 0; --index) {
        if (isVisibleBox(boxes[index - 1].kind))
            return static_cast<int32_t>(index - 1);
    }
    return -1;
}

[[nodiscard]] inline int32_t rightOf(const Box& box) noexcept { return box.bounds.x + box.bounds.width; }

} // namespace velmo::layout
