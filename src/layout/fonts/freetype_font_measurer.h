#pragma once

#include "layout/fonts/append_only_array.h"
#include "layout/fonts/font_face_registry.h"
#include "layout/fonts/font_matcher.h"
#include "layout/fonts/font_measurer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace velmo::layout {

class Typeface;

/// Measures with the installed fonts, through FreeType and fontconfig, as the screen and the
/// printed page draw them. Advances are the faces' unhinted design advances; a width is the
/// exact sum of its characters' advances, scaled and rounded once, so a painter that places each
/// glyph at the scaled sum of the advances before it draws exactly what was measured. Line
/// metrics are the Windows ones: ascent and descent from OS/2 usWinAscent and usWinDescent,
/// external leading the part of hhea's line gap those do not already cover; a face that sets
/// OS/2 USE_TYPO_METRICS is spaced by its typographic ascender, descender and gap. Underline metrics
/// come from `post`, strike-out and script offsets from OS/2.
class FreeTypeFontMeasurer final : public IFontMeasurer {
public:
    explicit FreeTypeFontMeasurer(int32_t unitsPerInch);
    ~FreeTypeFontMeasurer() override;
    FreeTypeFontMeasurer(const FreeTypeFontMeasurer&) = delete;
    FreeTypeFontMeasurer& operator=(const FreeTypeFontMeasurer&) = delete;

    [[nodiscard]] int32_t unitsPerInch() const noexcept override { return unitsPerInch_; }
    [[nodiscard]] int32_t fontIndex(const FontDescriptor& descriptor) override;
    [[nodiscard]] int32_t scriptFontIndex(int32_t baseFontIndex) override;
    [[nodiscard]] const FontInfo& fontInfo(int32_t fontIndex) const override;
    [[nodiscard]] int32_t textWidth(int32_t fontIndex, std::u16string_view text) const override;
    [[nodiscard]] int32_t fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const override;
    [[nodiscard]] std::vector<GlyphRun> glyphRuns(int32_t fontIndex, std::u16string_view text) const override;

private:
    struct Font {
        const Typeface* typeface = nullptr;
        int32_t sizeInHalfPoints = 0;
        double emSize = 0;         // the em in layout units
        double unitsToLayout = 0;  // layout units per font unit of the matched face
        FontInfo info;
    };
    /// (matched face, bold, italic, symbol family)
    using TypefaceKey = std::tuple<const FontFace*, bool, bool, std::u16string>;
    /// (family as the document names it, bold, italic)
    using FamilyKey = std::tuple<std::u16string, bool, bool>;

    [[nodiscard]] const Font& font(int32_t fontIndex) const;
    [[nodiscard]] const Typeface& typeface(const FontDescriptor& descriptor);
    [[nodiscard]] int32_t addFont(const Typeface& typeface, int32_t sizeInHalfPoints, int32_t baseFontIndex);
    [[nodiscard]] Font makeFont(const Typeface& typeface, int32_t sizeInHalfPoints) const;

    int32_t unitsPerInch_;
    FontMatcher matcher_;
    FontFaceRegistry faces_;

    std::mutex mutex_; // guards the maps below and appending fonts
    std::map<TypefaceKey, std::unique_ptr<Typeface>> typefaces_;
    std::map<FamilyKey, const Typeface*> families_; // each family asks fontconfig once, whatever its sizes
    std::unordered_map<FontDescriptor, int32_t, FontDescriptorHash> descriptors_;
    std::map<std::pair<const Typeface*, int32_t>, int32_t> plain_; // (typeface, size) -> font index
    std::unordered_map<int32_t, int32_t> script_;                   // base font index -> script font index
    AppendOnlyArray<Font, 256, 4096> fonts_;                        // read without the lock
};

} // namespace velmo::layout
