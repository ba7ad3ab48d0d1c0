#pragma once

#include <cstdint>
#include <string_view>

namespace velmo::layout {

/// The characters the formatters treat specially.
namespace characters {
inline constexpr char16_t kFloatingObjectMark = 0x0008;
inline constexpr char16_t kTab = 0x0009;
inline constexpr char16_t kLineBreak = 0x000B;
inline constexpr char16_t kPageBreak = 0x000C;
inline constexpr char16_t kParagraphMark = 0x000D;
inline constexpr char16_t kColumnBreak = 0x000E;
inline constexpr char16_t kSectionMark = 0x001D;
inline constexpr char16_t kInlineObjectMark = 0xFFFC;
} // namespace characters

/// Break opportunities: U+0020, U+2002 and U+2003 (a no-break space is ordinary text).
[[nodiscard]] constexpr bool isSpaceCharacter(char16_t c) noexcept { return c == u' ' || c == 0x2002 || c == 0x2003; }
/// "-", U+2013 and U+2014: a row may break after a group of them.
[[nodiscard]] constexpr bool isDashCharacter(char16_t c) noexcept { return c == u'-' || c == 0x2013 || c == 0x2014; }
[[nodiscard]] constexpr bool isLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
[[nodiscard]] constexpr bool isHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }

/// `index` moved back, if needed, so that it does not fall between the two halves of a surrogate
/// pair of `text`; never below `floor`.
[[nodiscard]] constexpr int32_t snapToCodePoint(std::u16string_view text, int32_t index, int32_t floor) noexcept
{
    if (index > floor && index < static_cast<int32_t>(text.size()) && isLowSurrogate(text[static_cast<size_t>(index)])
        && isHighSurrogate(text[static_cast<size_t>(index - 1)]))
        return index - 1;
    return index;
}

/// The length in UTF-16 units of the character starting at `index` (2 for a surrogate pair).
[[nodiscard]] constexpr int32_t codePointLength(std::u16string_view text, int32_t index) noexcept
{
    const auto i = static_cast<size_t>(index);
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

} // namespace velmo::layout
