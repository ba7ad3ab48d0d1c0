#pragma once

#include <string_view>

namespace velmo::core {

/// The Unicode character that a symbol font draws for `character`, for text that has no fonts
/// (a bullet written to a plain-text file). The fonts "Symbol" (its whole encoding) and
/// "Wingdings" (the shapes used as bullets) are known, their names in any letter case. Documents
/// give such a character as the font's code, either as it is (0x20-0xFF) or moved into the
/// private use area (U+F020-U+F0FF). Any other font or character, and a code the font has no
/// Unicode character for, come back unchanged.
[[nodiscard]] char16_t symbolFontCharacter(std::u16string_view fontName, char16_t character) noexcept;

} // namespace velmo::core
