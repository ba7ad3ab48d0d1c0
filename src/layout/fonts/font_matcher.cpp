#include "layout/fonts/font_matcher.h"

#include "core/case_insensitive.h"
#include "core/unicode_text.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace velmo::layout {
namespace {

struct Substitute {
    std::u16string_view family;
    std::string_view substitute;
    bool symbolFont;
};

/// Families common in documents and the installed families with the same advance widths.
constexpr Substitute kSubstitutes[] = {
    {u"Times New Roman", "Liberation Serif", false},
    {u"Arial", "Liberation Sans", false},
    {u"Courier New", "Liberation Mono", false},
    {u"Calibri", "Carlito", false},
    {u"Cambria", "Caladea", false},
    {u"Symbol", "OpenSymbol", true},
    {u"Wingdings", "OpenSymbol", true},
};

[[nodiscard]] const Substitute* findSubstitute(std::u16string_view family) noexcept
{
    for (const Substitute& substitute : kSubstitutes) {
        if (core::equalsIgnoreCase(substitute.family, family))
            return &substitute;
    }
    return nullptr;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct CharSetDeleter {
    void operator()(FcCharSet* charSet) const noexcept { FcCharSetDestroy(charSet); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

/// fontconfig's matching shares caches across the process; one lock keeps every use serial.
std::mutex& fontconfigMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct FontSetDeleter {
    void operator()(FcFontSet* fontSet) const noexcept { FcFontSetDestroy(fontSet); }
};

/// Every character that some installed scalable font has, gathered once, so that a character no
/// font has is answered without a search through all fonts. Called with fontconfigMutex() held.
[[nodiscard]] const FcCharSet& installedCoverage()
{
    static const CharSetPtr coverage = [] {
        CharSetPtr all(FcCharSetCreate());
        const PatternPtr pattern(FcPatternCreate());
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects));
        FcObjectSetDestroy(objects);
        for (int index = 0; fonts && index < fonts->nfont; ++index) {
            FcCharSet* charSet = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[index], FC_CHARSET, 0, &charSet) == FcResultMatch)
                FcCharSetMerge(all.get(), charSet, nullptr);
        }
        return all;
    }();
    return *coverage;
}

[[nodiscard]] const FcChar8* fcString(const std::string& text) noexcept
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

/// A pattern for the weight and slant asked, of scalable fonts only (FreeType measures outlines).
[[nodiscard]] PatternPtr stylePattern(bool bold, bool italic)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return pattern;
}

/// The best match for `pattern`, as a face location, provided it has `character` when one is given.
[[nodiscard]] std::optional<FaceLocation> bestMatch(FcPattern* pattern, std::optional<char32_t> character)
{
    std::lock_guard lock(fontconfigMutex());
    if (character && FcCharSetHasChar(&installedCoverage(), *character) == FcFalse)
        return std::nullopt;
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern) == FcFalse)
        return std::nullopt;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    const PatternPtr found(FcFontMatch(nullptr, pattern, &result));
    if (!found || result != FcResultMatch)
        return std::nullopt;
    if (character) {
        FcCharSet* charSet = nullptr;
        if (FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &charSet) != FcResultMatch
            || FcCharSetHasChar(charSet, *character) == FcFalse)
            return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    int faceIndex = 0;
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &faceIndex);
    return FaceLocation{reinterpret_cast<const char*>(file), faceIndex};
}

} // namespace

FontMatcher::FontMatcher()
{
    std::lock_guard lock(fontconfigMutex());
    FcInit();
}

std::string_view FontMatcher::substituteFamily(std::u16string_view family) noexcept
{
    const Substitute* substitute = findSubstitute(family);
    return substitute != nullptr ? substitute->substitute : std::string_view();
}

bool FontMatcher::isSymbolFamily(std::u16string_view family) noexcept
{
    const Substitute* substitute = findSubstitute(family);
    return substitute != nullptr && substitute->symbolFont;
}

std::optional<FaceLocation> FontMatcher::match(std::u16string_view family, bool bold, bool italic) const
{
    PatternPtr pattern = stylePattern(bold, italic);
    // Families listed in order of preference: the substitute, then the name itself.
    const std::string substitute(substituteFamily(family));
    if (!substitute.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, fcString(substitute));
    const std::string name = core::utf16ToUtf8(family);
    if (!name.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, fcString(name));
    return bestMatch(pattern.get(), std::nullopt);
}

std::optional<FaceLocation> FontMatcher::fallback(char32_t character, std::string_view nearFamily, bool bold,
                                                  bool italic) const
{
    PatternPtr pattern = stylePattern(bold, italic);
    const std::string family(nearFamily);
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, fcString(family));
    // The character set outranks the family in fontconfig's scoring, so a font that has the
    // character wins whenever one is installed.
    const CharSetPtr charSet(FcCharSetCreate());
    FcCharSetAddChar(charSet.get(), character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, charSet.get());
    return bestMatch(pattern.get(), character);
}

} // namespace velmo::layout
