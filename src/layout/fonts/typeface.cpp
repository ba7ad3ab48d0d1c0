#include "layout/fonts/typeface.h"

#include "core/symbol_font_characters.h"
#include "layout/fonts/font_face.h"
#include "layout/fonts/font_face_registry.h"
#include "layout/fonts/font_matcher.h"

#include <utility>

namespace velmo::layout {
namespace {

constexpr char32_t kPrivateUseBase = 0xF000;

/// Documents give a symbol font's codes either as they are (0x20–0xFF) or moved into the
/// private use area (U+F020–U+F0FF).
[[nodiscard]] bool isSymbolCode(char32_t character) noexcept
{
    return (character >= 0x20 && character <= 0xFF) || (character >= 0xF020 && character <= 0xF0FF);
}

[[nodiscard]] Typeface::Slot makeSlot(const FontFace& face, bool bold, bool italic) noexcept
{
    return {&face, 1.0 / face.metrics().unitsPerEm, bold && !face.isBold(), italic && !face.isItalic()};
}

struct StandIn {
    char32_t character;
    char32_t standIn;
};

/// Characters some fonts leave out although they look exactly like one they have: drawn with
/// that one, they keep the font's own width rather than a fallback font's.
constexpr StandIn kStandIns[] = {
    {0x00A0, 0x0020}, // no-break space: space
    {0x2011, 0x002D}, // non-breaking hyphen: hyphen-minus
};

/// Control characters that a face does not map are never drawn.
[[nodiscard]] bool isControl(char32_t character) noexcept
{
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

} // namespace

Typeface::Typeface(const FontFace& face, bool bold, bool italic, std::u16string symbolFamily,
                   FontFaceRegistry& registry, const FontMatcher& matcher)
    : bold_(bold)
    , italic_(italic)
    , symbolFamily_(std::move(symbolFamily))
    , registry_(registry)
    , matcher_(matcher)
{
    slots_.append(makeSlot(face, bold, italic));
}

Typeface::~Typeface() = default;

uint64_t Typeface::encode(Glyph glyph) noexcept
{
    return (uint64_t{1} << 63) | (uint64_t{glyph.slot & 0xFF} << 48) | (uint64_t{glyph.glyphIndex & 0xFFFF} << 32)
        | glyph.advance;
}

Typeface::Glyph Typeface::resolve(char32_t character) const
{
    if (character >= kCodeSpace)
        return {0, 0, face().advance(0)};
    std::lock_guard lock(mutex_);
    std::atomic<Page*>& pageSlot = pages_[character / kPageSize];
    Page* page = pageSlot.load(std::memory_order_relaxed);
    if (page == nullptr) {
        ownedPages_.push_back(std::make_unique<Page>());
        page = ownedPages_.back().get();
        pageSlot.store(page, std::memory_order_release);
    }
    std::atomic<uint64_t>& entry = (*page)[character % kPageSize];
    const uint64_t known = entry.load(std::memory_order_relaxed);
    if (known != 0) // another thread looked it up while this one waited for the lock
        return decode(known);
    const Glyph glyph = lookUp(character);
    entry.store(encode(glyph), std::memory_order_release);
    return glyph;
}

Typeface::Glyph Typeface::lookUp(char32_t character) const
{
    const FontFace& primary = face();
    char32_t drawn = character;
    uint32_t glyphIndex = 0;
    if (!symbolFamily_.empty() && isSymbolCode(character)) {
        // A face in the symbol encoding maps the codes moved into the private use area; any
        // other face draws the Unicode characters they stand for.
        glyphIndex = primary.glyphIndex(kPrivateUseBase + (character & 0xFF));
        if (glyphIndex == 0) {
            drawn = core::symbolFontCharacter(symbolFamily_, static_cast<char16_t>(character));
            glyphIndex = primary.glyphIndex(drawn);
        }
    } else {
        glyphIndex = primary.glyphIndex(character);
    }
    for (const StandIn& standIn : kStandIns) {
        if (glyphIndex == 0 && character == standIn.character)
            glyphIndex = primary.glyphIndex(standIn.standIn);
    }
    if (glyphIndex != 0)
        return {0, glyphIndex, primary.advance(glyphIndex)};
    if (isControl(drawn)) // never drawn, so it takes no room
        return {0, 0, 0};

    // Fallback faces found for earlier characters usually cover the same script.
    for (uint32_t slotIndex = 1; slotIndex < slots_.size(); ++slotIndex) {
        const FontFace& fallback = *slot(slotIndex).face;
        glyphIndex = fallback.glyphIndex(drawn);
        if (glyphIndex != 0)
            return {slotIndex, glyphIndex, fallback.advance(glyphIndex)};
    }
    if (slots_.size() < slots_.capacity()) {
        const std::optional<FaceLocation> location = matcher_.fallback(drawn, primary.familyName(), bold_, italic_);
        const FontFace* fallback = location ? registry_.face(*location) : nullptr;
        glyphIndex = fallback != nullptr ? fallback->glyphIndex(drawn) : 0;
        if (glyphIndex != 0 && glyphIndex <= 0xFFFF)
            return {slotOf(*fallback), glyphIndex, fallback->advance(glyphIndex)};
    }
    // No installed font has it: the matched face's missing-glyph box.
    return {0, 0, primary.advance(0)};
}

uint32_t Typeface::slotOf(const FontFace& face) const
{
    for (uint32_t slotIndex = 0; slotIndex < slots_.size(); ++slotIndex) {
        if (slot(slotIndex).face == &face)
            return slotIndex;
    }
    return static_cast<uint32_t>(slots_.append(makeSlot(face, bold_, italic_)));
}

} // namespace velmo::layout
