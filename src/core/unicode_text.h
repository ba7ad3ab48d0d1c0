#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmo::core {

/// UTF-8 to UTF-16; malformed input becomes U+FFFD, never an error.
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view text);
/// UTF-16 to UTF-8; lone surrogates become U+FFFD, never an error.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view text);

[[nodiscard]] constexpr bool isHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
[[nodiscard]] constexpr bool isLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// One character of a UTF-16 text and how many units it takes.
struct CodePoint {
    char32_t value;
    size_t length;
};

/// The character starting at `index` (< text.size()); a lone surrogate is a character of its own.
[[nodiscard]] constexpr CodePoint codePointAt(std::u16string_view text, size_t index) noexcept
{
    const char16_t unit = text[index];
    if (isHighSurrogate(unit) && index + 1 < text.size() && isLowSurrogate(text[index + 1]))
        return {0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(text[index + 1]) - 0xDC00), 2};
    return {unit, 1};
}

} // namespace velmo::core
