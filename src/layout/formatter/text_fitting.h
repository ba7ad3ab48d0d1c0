#pragma once

#include <cstdint>
#include <string_view>

namespace velmo::layout {

class IFontMeasurer;

/// How many UTF-16 units of `text`, from its start, fit in `maxWidth` in font `fontIndex`. The
/// measurer's own answer is taken when its width checks out; otherwise a bisection finds it,
/// over the first 300 characters first when the text is longer. Never ends inside a surrogate
/// pair; 0 when not even the first character fits.
[[nodiscard]] int32_t fittingPrefixLength(const IFontMeasurer& measurer, int32_t fontIndex, std::u16string_view text, int32_t maxWidth);

} // namespace velmo::layout
