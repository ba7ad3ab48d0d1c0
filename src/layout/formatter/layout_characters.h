#pragma once

#include "core/unicode_text.h"

#include <cstdint>
#include <string_view>

namespace velmo::layout {

/// The break characters the formatters treat specially (the others are the model's marks).
namespace characters {
inline constexpr char16_t kPageBreak = 0x000C;
inline constexpr char16_t kColumnBreak = 0x000E;
} // namespace characters

/// Break opportunities: U+0020, U+2002 and U+2003 (a no-break space is ordinary text).
[[nodiscard]] constexpr bool isSpaceCharacter(char16_t c) noexcept { return c == u' ' || c == 0x2002 || c == 0x2003; }
/// "-", U+2013 and U+2014: a row may break after a group of them.
[[nodiscard]] constexpr bool isDashCharacter(char16_t c) noexcept { return c == u'-' || c == 0x2013 || c == 0x2014; }

/// `index` moved back, if needed, so that it does not fall between the two halves of a surrogate
/// pair of `text`; never below `floor`.
[[nodiscard]] constexpr int32_t snapToCodePoint(std::u16string_view text, int32_t index, int32_t floor) noexcept
{
    if (index > floor && index < static_cast<int32_t>(text.size()) && core::isLowSurrogate(text[static_cast<size_t>(index)])
        && core::isHighSurrogate(text[static_cast<size_t>(index - 1)]))
        return index - 1;
    return index;
}

/// The length in UTF-16 units of the character starting at `index` (2 for a surrogate pair).
[[nodiscard]] constexpr int32_t codePointLength(std::u16string_view text, int32_t index) noexcept
{
    return static_cast<int32_t>(core::codePointAt(text, static_cast<size_t>(index)).length);
}

} // namespace velmo::layout
