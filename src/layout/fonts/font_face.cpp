#include "layout/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <utility>

namespace velmo::layout {
namespace {

[[nodiscard]] FaceMetrics readMetrics(FT_Face face)
{
    FaceMetrics metrics;
    metrics.unitsPerEm = std::max<int32_t>(1, face->units_per_EM);

    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    metrics.hheaAscender = hhea != nullptr ? hhea->Ascender : face->ascender;
    metrics.hheaDescender = hhea != nullptr ? hhea->Descender : face->descender;
    metrics.hheaLineGap = hhea != nullptr ? hhea->Line_Gap : std::max(0, face->height - face->ascender + face->descender);

    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    metrics.underlinePosition = post != nullptr ? post->underlinePosition : face->underline_position;
    metrics.underlineThickness = post != nullptr ? post->underlineThickness : face->underline_thickness;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        metrics.winAscent = os2->usWinAscent;
        metrics.winDescent = os2->usWinDescent;
        constexpr FT_UShort kUseTypoMetrics = 1u << 7;
        metrics.useTypoMetrics = os2->version >= 4 && (os2->fsSelection & kUseTypoMetrics) != 0
            && os2->sTypoAscender - os2->sTypoDescender > 0;
        metrics.typoAscender = os2->sTypoAscender;
        metrics.typoDescender = os2->sTypoDescender;
        metrics.typoLineGap = std::max<int32_t>(0, os2->sTypoLineGap);
        metrics.strikeoutPosition = os2->yStrikeoutPosition;
        metrics.strikeoutSize = os2->yStrikeoutSize;
        metrics.subscriptYOffset = os2->ySubscriptYOffset;
        metrics.superscriptYOffset = os2->ySuperscriptYOffset;
        return metrics;
    }
    // A face without Windows metrics: its ascender and descender, and the proportions most fonts'
    // tables give (strike-out at a quarter of the em, scripts a seventh below and a third above).
    metrics.winAscent = std::max(0, metrics.hheaAscender);
    metrics.winDescent = std::max(0, -metrics.hheaDescender);
    metrics.strikeoutPosition = metrics.unitsPerEm / 4;
    metrics.strikeoutSize = metrics.underlineThickness;
    metrics.subscriptYOffset = metrics.unitsPerEm / 7;
    metrics.superscriptYOffset = metrics.unitsPerEm / 3;
    return metrics;
}

} // namespace

FontFace::FontFace(FT_Face face, FaceLocation location)
    : face_(face)
    , location_(std::move(location))
    , metrics_(readMetrics(face))
    , familyName_(face->family_name != nullptr ? face->family_name : "")
    , bold_((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
    , italic_((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
{
    // Fonts of pictures and symbols may map only the private-use codes of the symbol encoding.
    if (face->charmap == nullptr)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
}

FontFace::~FontFace() { FT_Done_Face(face_); }

uint32_t FontFace::glyphIndex(char32_t character) const
{
    std::lock_guard lock(mutex_);
    return face_->charmap != nullptr ? FT_Get_Char_Index(face_, character) : 0;
}

uint32_t FontFace::advance(uint32_t glyphIndex) const
{
    std::lock_guard lock(mutex_);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return static_cast<uint32_t>(std::max<FT_Fixed>(0, advance));
}

} // namespace velmo::layout
