#include "layout/fonts/fixed_font_measurer.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"

#include <algorithm>

namespace velmo::layout {
namespace {

[[nodiscard]] bool isZeroWidth(char32_t character) noexcept
{
    return (character >= 0x200B && character <= 0x200D) || character == 0xFEFF
        || (character >= 0x0300 && character <= 0x036F) || (character >= 0x20D0 && character <= 0x20FF);
}

} // namespace

int32_t FixedFontMeasurer::advance(char32_t character, int32_t sizeInHalfPoints) noexcept
{
    if (isZeroWidth(character))
        return 0;
    if (character == 0x20 || character == 0xA0 || character == 0x2002 || character == 0x2003)
        return sizeInHalfPoints * 5 / 2;
    return sizeInHalfPoints * 5;
}

int32_t FixedFontMeasurer::addFont(int32_t sizeInHalfPoints, int32_t baseFontIndex)
{
    // Metrics in twentieths of a point per half-point: S points = 2·S half-points.
    const int32_t halfPoints = std::max(1, sizeInHalfPoints);
    FontInfo info;
    info.ascent = halfPoints * 8;
    info.descent = halfPoints * 2;
    info.lineSpacing = halfPoints * 10;
    normalizeLineMetrics(info);
    info.underlinePosition = halfPoints;
    info.underlineThickness = std::max(1, halfPoints / 4);
    info.strikeoutPosition = -halfPoints * 5 / 2;
    info.strikeoutThickness = info.underlineThickness;
    info.superscriptOffset = -halfPoints * 3;
    info.subscriptOffset = halfPoints * 3 / 2;
    info.baseFontIndex = baseFontIndex;
    info.spaceWidth = advance(U' ', halfPoints);
    info.nonBreakingSpaceWidth = advance(0xA0, halfPoints);
    info.pilcrowSignWidth = info.underscoreWidth = info.middleDotWidth = info.dotWidth = info.dashWidth =
        info.equalSignWidth = info.maxDigitWidth = advance(U'x', halfPoints);
    if (baseFontIndex >= 0)
        deriveScriptOffsets(info, fonts_[static_cast<size_t>(baseFontIndex)].info);
    fonts_.push_back({halfPoints, info});
    return static_cast<int32_t>(fonts_.size() - 1);
}

int32_t FixedFontMeasurer::fontIndex(const FontDescriptor& descriptor)
{
    std::lock_guard lock(mutex_);
    const auto found = plain_.find(descriptor.sizeInHalfPoints);
    if (found != plain_.end())
        return found->second;
    const int32_t index = addFont(descriptor.sizeInHalfPoints, -1);
    plain_.emplace(descriptor.sizeInHalfPoints, index);
    return index;
}

int32_t FixedFontMeasurer::scriptFontIndex(int32_t baseFontIndex)
{
    const int32_t baseSize = font(baseFontIndex).sizeInHalfPoints;
    std::lock_guard lock(mutex_);
    const auto found = script_.find(baseFontIndex);
    if (found != script_.end())
        return found->second;
    const int32_t index = addFont(baseSize * 2 / 3, baseFontIndex);
    script_.emplace(baseFontIndex, index);
    return index;
}

const FixedFontMeasurer::Font& FixedFontMeasurer::font(int32_t fontIndex) const
{
    std::lock_guard lock(mutex_);
    if (fontIndex < 0 || static_cast<size_t>(fontIndex) >= fonts_.size())
        throw core::EditorException::internalError();
    return fonts_[static_cast<size_t>(fontIndex)];
}

const FontInfo& FixedFontMeasurer::fontInfo(int32_t fontIndex) const { return font(fontIndex).info; }

int32_t FixedFontMeasurer::textWidth(int32_t fontIndex, std::u16string_view text) const
{
    const int32_t size = font(fontIndex).sizeInHalfPoints;
    int32_t width = 0;
    for (size_t index = 0; index < text.size();) {
        const core::CodePoint character = core::codePointAt(text, index);
        width += advance(character.value, size);
        index += character.length;
    }
    return width;
}

int32_t FixedFontMeasurer::fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const
{
    const int32_t size = font(fontIndex).sizeInHalfPoints;
    int32_t width = 0;
    size_t index = 0;
    while (index < text.size()) {
        const core::CodePoint character = core::codePointAt(text, index);
        width += advance(character.value, size);
        if (width > maxWidth)
            break;
        index += character.length;
    }
    return static_cast<int32_t>(index);
}

std::vector<GlyphRun> FixedFontMeasurer::glyphRuns(int32_t fontIndex, std::u16string_view text) const
{
    const int32_t size = font(fontIndex).sizeInHalfPoints;
    GlyphRun run;
    run.emSize = size * 10;
    double x = 0;
    for (size_t index = 0; index < text.size();) {
        const core::CodePoint character = core::codePointAt(text, index);
        run.glyphIndices.push_back(character.value);
        run.xPositions.push_back(x);
        run.textOffsets.push_back(static_cast<int32_t>(index));
        x += advance(character.value, size);
        index += character.length;
    }
    return {std::move(run)};
}

} // namespace velmo::layout
