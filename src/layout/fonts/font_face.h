#pragma once

#include "layout/fonts/font_matcher.h"

#include <cstdint>
#include <mutex>
#include <string>

struct FT_FaceRec_;

namespace velmo::layout {

/// A face's design metrics in font units, read once from its tables. Vertical values are
/// as the tables give them: positive upwards, except the win descent and the subscript offset,
/// which are positive below the baseline.
struct FaceMetrics {
    int32_t unitsPerEm = 2048;
    int32_t winAscent = 0;   // OS/2 usWinAscent
    int32_t winDescent = 0;  // OS/2 usWinDescent
    /// The face asks for its typographic metrics to set line spacing (OS/2 USE_TYPO_METRICS).
    bool useTypoMetrics = false;
    int32_t typoAscender = 0;
    int32_t typoDescender = 0; // negative below the baseline
    int32_t typoLineGap = 0;
    int32_t hheaAscender = 0;
    int32_t hheaDescender = 0; // negative below the baseline
    int32_t hheaLineGap = 0;
    int32_t underlinePosition = 0; // post; negative below the baseline
    int32_t underlineThickness = 0;
    int32_t strikeoutPosition = 0; // OS/2 yStrikeoutPosition
    int32_t strikeoutSize = 0;
    int32_t subscriptYOffset = 0;
    int32_t superscriptYOffset = 0;
};

/// One font face opened with FreeType: its design metrics, its character map and its unhinted
/// advances in font units. A FreeType face serves one thread at a time, so lookups take the
/// face's lock; callers cache the answers.
class FontFace {
public:
    /// Takes ownership of `face`, which must be scalable.
    FontFace(FT_FaceRec_* face, FaceLocation location);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] const FaceLocation& location() const noexcept { return location_; }
    [[nodiscard]] const FaceMetrics& metrics() const noexcept { return metrics_; }
    [[nodiscard]] const std::string& familyName() const noexcept { return familyName_; }
    [[nodiscard]] bool isBold() const noexcept { return bold_; }
    [[nodiscard]] bool isItalic() const noexcept { return italic_; }

    /// The glyph that draws `character`; 0 (the missing-glyph box) when the face lacks it.
    [[nodiscard]] uint32_t glyphIndex(char32_t character) const;
    /// The advance of `glyphIndex` in font units, unhinted.
    [[nodiscard]] uint32_t advance(uint32_t glyphIndex) const;

private:
    FT_FaceRec_* face_;
    FaceLocation location_;
    FaceMetrics metrics_;
    std::string familyName_;
    bool bold_ = false;
    bool italic_ = false;
    mutable std::mutex mutex_; // guards face_'s glyph loading state
};

} // namespace velmo::layout
