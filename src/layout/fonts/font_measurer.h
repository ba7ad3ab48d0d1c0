#pragma once

#include "layout/fonts/font_info.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::layout {

/// Glyphs of one font face, placed along a line, as a painter draws them.
struct GlyphRun {
    std::string fontFile;      // the face's file; empty for the fixed-metrics font
    int32_t faceIndex = 0;     // face within a collection file
    double emSize = 0;         // the em in layout units
    bool syntheticBold = false;
    bool syntheticItalic = false;
    std::vector<uint32_t> glyphIndices;
    std::vector<double> xPositions;     // each glyph's pen position in layout units from the text's start
    std::vector<int32_t> textOffsets;   // each glyph's first UTF-16 unit in the measured text
};

/// Fonts and text measurement in layout units. Widths are the sum of the characters' advances
/// (no kerning, no ligatures), so what is measured is exactly what is drawn. Every method may be
/// called from several threads at once; a font index, once returned, stays valid and its
/// FontInfo never changes.
class IFontMeasurer {
public:
    virtual ~IFontMeasurer() = default;

    /// Layout units per inch of the values this measurer returns.
    [[nodiscard]] virtual int32_t unitsPerInch() const noexcept = 0;
    /// The index of the font `descriptor` names, matched to an installed one, created on first use.
    [[nodiscard]] virtual int32_t fontIndex(const FontDescriptor& descriptor) = 0;
    /// The smaller font a raised or lowered run of `baseFontIndex` is measured with; its
    /// baseFontIndex and script offsets are set.
    [[nodiscard]] virtual int32_t scriptFontIndex(int32_t baseFontIndex) = 0;
    [[nodiscard]] virtual const FontInfo& fontInfo(int32_t fontIndex) const = 0;
    [[nodiscard]] virtual int32_t textWidth(int32_t fontIndex, std::u16string_view text) const = 0;
    /// How many UTF-16 units of `text`, from its start, fit in `maxWidth`; never ends between the
    /// two halves of a surrogate pair. 0 when not even the first character fits.
    [[nodiscard]] virtual int32_t fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const = 0;
    /// The glyphs that draw `text`, one run per face (characters the font lacks come from a
    /// fallback font that has them), positioned as textWidth measured them.
    [[nodiscard]] virtual std::vector<GlyphRun> glyphRuns(int32_t fontIndex, std::u16string_view text) const = 0;
};

} // namespace velmo::layout
