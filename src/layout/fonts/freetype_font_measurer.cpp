#include "layout/fonts/freetype_font_measurer.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"
#include "layout/fonts/typeface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmo::layout {
namespace {

/// The largest font size documents allow, 1638 points; larger sizes are measured at it.
constexpr int32_t kMaxSizeInHalfPoints = 3276;

/// A running sum of advances: the matched face's exactly, as an integer in its font units, and
/// fallback faces' in ems.
class AdvanceSum {
public:
    void add(const Typeface& typeface, const Typeface::Glyph& glyph) noexcept
    {
        if (glyph.slot == 0)
            units_ += glyph.advance;
        else
            fallbackEms_ += glyph.advance * typeface.slot(glyph.slot).emsPerUnit;
    }
    [[nodiscard]] double inLayoutUnits(double unitsToLayout, double emSize) const noexcept
    {
        return static_cast<double>(units_) * unitsToLayout + fallbackEms_ * emSize;
    }

private:
    int64_t units_ = 0;
    double fallbackEms_ = 0;
};

[[nodiscard]] int32_t roundToLayout(double value) noexcept
{
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(std::clamp(value, -kMax, kMax)));
}

} // namespace

FreeTypeFontMeasurer::FreeTypeFontMeasurer(int32_t unitsPerInch)
    : unitsPerInch_(std::max(1, unitsPerInch))
{
}

FreeTypeFontMeasurer::~FreeTypeFontMeasurer() = default;

const FreeTypeFontMeasurer::Font& FreeTypeFontMeasurer::font(int32_t fontIndex) const
{
    const Font* found = fontIndex >= 0 ? fonts_.find(static_cast<size_t>(fontIndex)) : nullptr;
    if (found == nullptr)
        throw core::EditorException::internalError();
    return *found;
}

const FontInfo& FreeTypeFontMeasurer::fontInfo(int32_t fontIndex) const { return font(fontIndex).info; }

const Typeface& FreeTypeFontMeasurer::typeface(const FontDescriptor& descriptor)
{
    const Typeface*& matched = families_[{descriptor.family, descriptor.bold, descriptor.italic}];
    if (matched != nullptr)
        return *matched;
    std::optional<FaceLocation> location = matcher_.match(descriptor.family, descriptor.bold, descriptor.italic);
    const FontFace* face = location ? faces_.face(*location) : nullptr;
    if (face == nullptr) { // a broken file: the system's default font instead
        location = matcher_.match(u"", descriptor.bold, descriptor.italic);
        face = location ? faces_.face(*location) : nullptr;
    }
    if (face == nullptr)
        throw core::EditorException::internalError();
    std::u16string symbolFamily = FontMatcher::isSymbolFamily(descriptor.family) ? descriptor.family : u"";
    TypefaceKey key{face, descriptor.bold, descriptor.italic, std::move(symbolFamily)};
    std::unique_ptr<Typeface>& entry = typefaces_[key];
    if (!entry)
        entry = std::make_unique<Typeface>(*face, descriptor.bold, descriptor.italic, std::get<3>(key), faces_, matcher_);
    matched = entry.get();
    return *entry;
}

FreeTypeFontMeasurer::Font FreeTypeFontMeasurer::makeFont(const Typeface& typeface, int32_t sizeInHalfPoints) const
{
    const FaceMetrics& metrics = typeface.face().metrics();
    Font font;
    font.typeface = &typeface;
    font.sizeInHalfPoints = sizeInHalfPoints;
    font.emSize = sizeInHalfPoints / 2.0 / 72.0 * unitsPerInch_;
    font.unitsToLayout = font.emSize / metrics.unitsPerEm;
    const auto scaled = [&font](int64_t units) { return roundToLayout(static_cast<double>(units) * font.unitsToLayout); };
    const auto width = [&font, &typeface](char32_t character) {
        AdvanceSum sum;
        sum.add(typeface, typeface.glyph(character));
        return roundToLayout(sum.inLayoutUnits(font.unitsToLayout, font.emSize));
    };

    FontInfo& info = font.info;
    if (metrics.useTypoMetrics) {
        // A face that declares its typographic metrics the right line spacing (as metric-compatible
        // substitutes whose Windows metrics differ from the original's do) is spaced by them.
        info.ascent = scaled(metrics.typoAscender);
        info.descent = scaled(-int64_t{metrics.typoDescender});
        info.free = scaled(metrics.typoLineGap);
    } else {
        info.ascent = scaled(metrics.winAscent);
        info.descent = scaled(metrics.winDescent);
        // As Windows computes it: what hhea's line gap adds beyond the win metrics' height.
        const int64_t hheaHeight = int64_t{metrics.hheaAscender} - metrics.hheaDescender + metrics.hheaLineGap;
        info.free = scaled(std::max<int64_t>(0, hheaHeight - metrics.winAscent - metrics.winDescent));
    }
    info.lineSpacing = info.ascent + info.descent + info.free;
    normalizeLineMetrics(info);
    info.underlinePosition = scaled(-int64_t{metrics.underlinePosition});
    info.underlineThickness = std::max(1, scaled(metrics.underlineThickness));
    info.strikeoutPosition = scaled(-int64_t{metrics.strikeoutPosition});
    info.strikeoutThickness = std::max(1, scaled(metrics.strikeoutSize));
    info.subscriptOffset = scaled(metrics.subscriptYOffset);
    info.superscriptOffset = scaled(-int64_t{metrics.superscriptYOffset});

    info.spaceWidth = width(U' ');
    info.pilcrowSignWidth = width(U'\u00B6');
    info.nonBreakingSpaceWidth = width(U'\u00A0');
    info.underscoreWidth = width(U'_');
    info.middleDotWidth = width(U'\u00B7');
    info.dotWidth = width(U'.');
    info.dashWidth = width(U'-');
    info.equalSignWidth = width(U'=');
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        info.maxDigitWidth = std::max(info.maxDigitWidth, width(digit));
    return font;
}

int32_t FreeTypeFontMeasurer::addFont(const Typeface& typeface, int32_t sizeInHalfPoints, int32_t baseFontIndex)
{
    Font font = makeFont(typeface, sizeInHalfPoints);
    font.info.baseFontIndex = baseFontIndex;
    if (baseFontIndex >= 0)
        deriveScriptOffsets(font.info, this->font(baseFontIndex).info);
    const size_t index = fonts_.append(std::move(font));
    if (index == fonts_.capacity())
        throw core::EditorException::internalError();
    return static_cast<int32_t>(index);
}

int32_t FreeTypeFontMeasurer::fontIndex(const FontDescriptor& descriptor)
{
    std::lock_guard lock(mutex_);
    const auto known = descriptors_.find(descriptor);
    if (known != descriptors_.end())
        return known->second;
    const Typeface& face = typeface(descriptor);
    const int32_t size = std::clamp(descriptor.sizeInHalfPoints, 1, kMaxSizeInHalfPoints);
    const auto [found, inserted] = plain_.try_emplace({&face, size}, -1);
    if (inserted)
        found->second = addFont(face, size, -1);
    descriptors_.emplace(descriptor, found->second);
    return found->second;
}

int32_t FreeTypeFontMeasurer::scriptFontIndex(int32_t baseFontIndex)
{
    const Font& base = font(baseFontIndex);
    std::lock_guard lock(mutex_);
    const auto found = script_.find(baseFontIndex);
    if (found != script_.end())
        return found->second;
    const int32_t index = addFont(*base.typeface, std::max(1, base.sizeInHalfPoints * 2 / 3), baseFontIndex);
    script_.emplace(baseFontIndex, index);
    return index;
}

int32_t FreeTypeFontMeasurer::textWidth(int32_t fontIndex, std::u16string_view text) const
{
    const Font& measured = font(fontIndex);
    const Typeface& typeface = *measured.typeface;
    AdvanceSum sum;
    for (size_t index = 0; index < text.size();) {
        const core::CodePoint character = core::codePointAt(text, index);
        sum.add(typeface, typeface.glyph(character.value));
        index += character.length;
    }
    return roundToLayout(sum.inLayoutUnits(measured.unitsToLayout, measured.emSize));
}

int32_t FreeTypeFontMeasurer::fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const
{
    const Font& measured = font(fontIndex);
    const Typeface& typeface = *measured.typeface;
    AdvanceSum sum;
    size_t index = 0;
    while (index < text.size()) {
        const core::CodePoint character = core::codePointAt(text, index);
        sum.add(typeface, typeface.glyph(character.value));
        // The same rounding as textWidth, so the prefix returned measures at most maxWidth.
        if (roundToLayout(sum.inLayoutUnits(measured.unitsToLayout, measured.emSize)) > maxWidth)
            break;
        index += character.length;
    }
    return static_cast<int32_t>(index);
}

std::vector<GlyphRun> FreeTypeFontMeasurer::glyphRuns(int32_t fontIndex, std::u16string_view text) const
{
    const Font& measured = font(fontIndex);
    const Typeface& typeface = *measured.typeface;
    std::vector<GlyphRun> runs;
    uint32_t runSlot = 0;
    AdvanceSum sum;
    for (size_t index = 0; index < text.size();) {
        const core::CodePoint character = core::codePointAt(text, index);
        const Typeface::Glyph glyph = typeface.glyph(character.value);
        if (runs.empty() || glyph.slot != runSlot) {
            const Typeface::Slot& slot = typeface.slot(glyph.slot);
            GlyphRun& run = runs.emplace_back();
            run.fontFile = slot.face->location().file;
            run.faceIndex = slot.face->location().faceIndex;
            run.emSize = measured.emSize;
            run.syntheticBold = slot.syntheticBold;
            run.syntheticItalic = slot.syntheticItalic;
            runSlot = glyph.slot;
        }
        GlyphRun& run = runs.back();
        run.glyphIndices.push_back(glyph.glyphIndex);
        run.xPositions.push_back(sum.inLayoutUnits(measured.unitsToLayout, measured.emSize));
        run.textOffsets.push_back(static_cast<int32_t>(index));
        sum.add(typeface, glyph);
        index += character.length;
    }
    return runs;
}

} // namespace velmo::layout
