#pragma once

#include "model/pictures/geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmo::layout::floating_internal {

/// A stretch along one axis, from start to end (end not included).
struct Span {
    int64_t start = 0;
    int64_t end = 0;
};

[[nodiscard]] inline int32_t clampToInt32(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Trunc(reference × value / 100000) for a value in thousandths of a percent. Split so that no
/// product leaves 64 bits whatever the 32-bit inputs: both parts share the value's sign, so their
/// truncations add up to the truncation of the whole.
[[nodiscard]] inline int32_t percentOf(int64_t reference, int32_t thousandthsOfPercent) noexcept
{
    constexpr int64_t kWhole = 100000;
    const int64_t whole = thousandthsOfPercent / kWhole;
    const int64_t rest = thousandthsOfPercent % kWhole;
    return clampToInt32(reference * whole + reference * rest / kWhole);
}

[[nodiscard]] inline Span horizontalSpan(const model::Rectangle& r) noexcept { return {r.x, int64_t{r.x} + r.width}; }
[[nodiscard]] inline Span verticalSpan(const model::Rectangle& r) noexcept { return {r.y, int64_t{r.y} + r.height}; }

/// Left within a span for an object `size` long: the start, the middle, or the end.
[[nodiscard]] inline int64_t alignStart(Span span) noexcept { return span.start; }
[[nodiscard]] inline int64_t alignCenter(Span span, int32_t size) noexcept { return (span.start + span.end - size) / 2; }
[[nodiscard]] inline int64_t alignEnd(Span span, int32_t size) noexcept { return span.end - size; }

[[nodiscard]] inline model::Rectangle grown(const model::Rectangle& r, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
{
    const int64_t x = int64_t{r.x} - left;
    const int64_t y = int64_t{r.y} - top;
    return {clampToInt32(x), clampToInt32(y), clampToInt32(std::max<int64_t>(0, int64_t{r.width} + left + right)),
            clampToInt32(std::max<int64_t>(0, int64_t{r.height} + top + bottom))};
}

} // namespace velmo::layout::floating_internal
