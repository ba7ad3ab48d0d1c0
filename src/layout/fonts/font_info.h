#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmo::layout {

/// What picks a font: family name, size, weight and slant.
struct FontDescriptor {
    std::u16string family;
    int32_t sizeInHalfPoints = 22;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};

struct FontDescriptorHash {
    [[nodiscard]] size_t operator()(const FontDescriptor& descriptor) const noexcept
    {
        size_t hash = std::hash<std::u16string>()(descriptor.family);
        hash = hash * 31 + static_cast<size_t>(descriptor.sizeInHalfPoints);
        return hash * 4 + (descriptor.bold ? 2u : 0u) + (descriptor.italic ? 1u : 0u);
    }
};

/// The metrics the formatter reads of one font at one size, all in layout units. Vertical
/// positions and offsets are relative to the baseline, positive downwards (an underline lies at
/// a positive position, a strike-out and a superscript offset are negative).
struct FontInfo {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t free = 0; // external leading; ascent + free + descent == lineSpacing once normalised
    int32_t lineSpacing = 0;

    int32_t underlinePosition = 0;
    int32_t underlineThickness = 1;
    int32_t strikeoutPosition = 0;
    int32_t strikeoutThickness = 1;
    int32_t subscriptOffset = 0;
    int32_t superscriptOffset = 0;
    /// The font a raised or lowered run's smaller font was derived from; -1 for none.
    int32_t baseFontIndex = -1;

    int32_t spaceWidth = 0;             // U+0020
    int32_t pilcrowSignWidth = 0;       // U+00B6
    int32_t nonBreakingSpaceWidth = 0;  // U+00A0
    int32_t underscoreWidth = 0;        // "_"
    int32_t middleDotWidth = 0;         // U+00B7
    int32_t dotWidth = 0;               // "."
    int32_t dashWidth = 0;              // "-"
    int32_t equalSignWidth = 0;         // "="
    int32_t maxDigitWidth = 0;

    [[nodiscard]] int32_t ascentAndFree() const noexcept { return ascent + free; }
};

/// Makes ascent + free + descent equal the line spacing, as the formatter relies on: free takes
/// what is left; when that is negative the descent shrinks, and when even that is not enough the
/// ascent becomes the whole line spacing.
void normalizeLineMetrics(FontInfo& info) noexcept;

/// The script offsets of a raised or lowered run's smaller font `own`, derived from its base font.
void deriveScriptOffsets(FontInfo& own, const FontInfo& base) noexcept;

} // namespace velmo::layout
