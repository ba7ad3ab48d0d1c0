#include "layout/formatter/text_fitting.h"

#include "layout/fonts/font_measurer.h"
#include "layout/formatter/layout_characters.h"

#include <algorithm>

namespace velmo::layout {
namespace {

constexpr int32_t kBisectionWindow = 300;

/// The longest prefix of `text` no longer than `limit` units, ending on a code-point boundary,
/// whose width fits; searched by bisection over lengths lo..limit (lo fits or is 0).
[[nodiscard]] int32_t bisectFittingLength(const IFontMeasurer& measurer, int32_t fontIndex, std::u16string_view text, int32_t lo,
                                          int32_t limit, int32_t maxWidth)
{
    int32_t fits = lo;
    int32_t low = lo + 1;
    int32_t high = limit;
    while (low <= high) {
        int32_t middle = low + (high - low) / 2;
        middle = snapToCodePoint(text, middle, 0);
        if (middle < low) {
            // The only length in reach ends inside a pair: try the pair whole.
            middle = low + 1;
            if (middle > high)
                break;
        }
        if (measurer.textWidth(fontIndex, text.substr(0, static_cast<size_t>(middle))) <= maxWidth) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return snapToCodePoint(text, fits, 0);
}

} // namespace

int32_t fittingPrefixLength(const IFontMeasurer& measurer, int32_t fontIndex, std::u16string_view text, int32_t maxWidth)
{
    const auto size = static_cast<int32_t>(text.size());
    if (size == 0)
        return 0;
    int32_t count = std::clamp(measurer.fittingLength(fontIndex, text, maxWidth), 0, size);
    count = snapToCodePoint(text, count, 0);
    if (count > 0) {
        const bool fits = measurer.textWidth(fontIndex, text.substr(0, static_cast<size_t>(count))) <= maxWidth;
        const int32_t longer = count + (count < size ? codePointLength(text, count) : 0);
        const bool longest = count == size || measurer.textWidth(fontIndex, text.substr(0, static_cast<size_t>(longer))) > maxWidth;
        if (fits && longest)
            return count;
    } else if (measurer.textWidth(fontIndex, text.substr(0, static_cast<size_t>(codePointLength(text, 0)))) > maxWidth) {
        return 0;
    }
    // The measurer's answer did not check out: search. A long text is searched in its first
    // window first, and whole only when the whole window fits.
    const int32_t window = std::min(size, kBisectionWindow);
    const int32_t inWindow = bisectFittingLength(measurer, fontIndex, text, 0, window, maxWidth);
    if (inWindow < window - 1 || window == size)
        return inWindow;
    return bisectFittingLength(measurer, fontIndex, text, inWindow, size, maxWidth);
}

} // namespace velmo::layout
