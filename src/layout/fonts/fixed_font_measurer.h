#pragma once

#include "layout/fonts/font_measurer.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace velmo::layout {

/// A font whose metrics a person can work out, for exact tests. For a font of S points, in
/// layout units (twips): every character advances 10·S, except the spaces U+0020, U+00A0, U+2002
/// and U+2003 (5·S, truncated) and the zero-width characters U+200B–U+200D, U+FEFF and combining marks (0);
/// a surrogate pair is one character. Ascent 16·S, descent 4·S, line spacing 20·S (free 0);
/// underline at +2·S, strike-out at −5·S, thickness max(1, S div 2); superscript −6·S,
/// subscript +3·S. Bold and italic change nothing. The raised or lowered font of a run is the
/// font of 2/3 the size (half-points truncated), with its offsets derived from the base font.
/// The family name is ignored, so any document lays out with it.
class FixedFontMeasurer final : public IFontMeasurer {
public:
    [[nodiscard]] int32_t unitsPerInch() const noexcept override { return 1440; }
    [[nodiscard]] int32_t fontIndex(const FontDescriptor& descriptor) override;
    [[nodiscard]] int32_t scriptFontIndex(int32_t baseFontIndex) override;
    [[nodiscard]] const FontInfo& fontInfo(int32_t fontIndex) const override;
    [[nodiscard]] int32_t textWidth(int32_t fontIndex, std::u16string_view text) const override;
    [[nodiscard]] int32_t fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const override;
    [[nodiscard]] std::vector<GlyphRun> glyphRuns(int32_t fontIndex, std::u16string_view text) const override;

    /// The advance of `character` in a font of `sizeInHalfPoints`.
    [[nodiscard]] static int32_t advance(char32_t character, int32_t sizeInHalfPoints) noexcept;

private:
    struct Font {
        int32_t sizeInHalfPoints;
        FontInfo info;
    };
    [[nodiscard]] int32_t addFont(int32_t sizeInHalfPoints, int32_t baseFontIndex);
    [[nodiscard]] const Font& font(int32_t fontIndex) const;

    mutable std::mutex mutex_;                   // guards the maps and the growth of fonts_
    std::deque<Font> fonts_;                     // a deque keeps references stable as it grows
    std::unordered_map<int32_t, int32_t> plain_; // size in half-points -> font index
    std::unordered_map<int32_t, int32_t> script_; // base font index -> script font index
};

} // namespace velmo::layout
