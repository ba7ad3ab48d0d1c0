#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::layout {

/// Where a font face lives: its file and its index within a collection file.
struct FaceLocation {
    std::string file;
    int32_t faceIndex = 0;
    friend bool operator==(const FaceLocation&, const FaceLocation&) = default;
    friend auto operator<=>(const FaceLocation&, const FaceLocation&) = default;
};

/// Finds the installed font files that draw the fonts documents name, through fontconfig.
/// A family with a metric-compatible substitute (Times New Roman → Liberation Serif) asks for the
/// substitute first, so that lines break where the document's author saw them break; anything
/// else is fontconfig's best match for the family, weight and slant. Thread-safe; fontconfig's
/// configuration is the process's current one, loaded by the first matcher.
class FontMatcher {
public:
    FontMatcher();

    /// The metric-compatible family installed in place of `family` (any letter case), empty for none.
    [[nodiscard]] static std::string_view substituteFamily(std::u16string_view family) noexcept;
    /// Whether `family` is a symbol font, whose characters documents may give as codes moved into
    /// the private use area (U+F020–U+F0FF).
    [[nodiscard]] static bool isSymbolFamily(std::u16string_view family) noexcept;

    /// The face that best draws `family` in the weight and slant asked; nullopt only when
    /// fontconfig knows no scalable font at all.
    [[nodiscard]] std::optional<FaceLocation> match(std::u16string_view family, bool bold, bool italic) const;
    /// A face that has `character`, as close to `nearFamily`, the weight and the slant as
    /// fontconfig finds; nullopt when no installed font has it.
    [[nodiscard]] std::optional<FaceLocation> fallback(char32_t character, std::string_view nearFamily, bool bold,
                                                       bool italic) const;
};

} // namespace velmo::layout
