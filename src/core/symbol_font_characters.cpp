#include "core/symbol_font_characters.h"

#include "core/case_insensitive.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace velmo::core {

namespace {

struct SymbolCode {
    uint8_t code;
    char16_t character;
};

/// The Symbol font's encoding as Adobe and the Unicode Consortium publish it, with four choices
/// of our own. Where the mapping gives two characters for a code, the Greek letter (0x44, 0x57,
/// 0x6D) and the fraction slash (0xA4) are taken. Where it gives a corporate private-use code
/// point, which a text file could show no better than the code itself, the standard character
/// of the same look is taken: the ordinary registered, copyright and trade mark signs for both
/// their serif and sans-serif forms, and for the pieces of tall brackets and the line extenders
/// those that Unicode added for them later. The radical extender (0x60) has none and is left out.
constexpr SymbolCode kSymbolCodes[] = {
    {0x20, u' '},      {0x21, u'!'},      {0x22, u'\u2200'}, {0x23, u'#'},      {0x24, u'\u2203'}, {0x25, u'%'},
    {0x26, u'&'},      {0x27, u'\u220B'}, {0x28, u'('},      {0x29, u')'},      {0x2A, u'\u2217'}, {0x2B, u'+'},
    {0x2C, u','},      {0x2D, u'\u2212'}, {0x2E, u'.'},      {0x2F, u'/'},      {0x30, u'0'},      {0x31, u'1'},
    {0x32, u'2'},      {0x33, u'3'},      {0x34, u'4'},      {0x35, u'5'},      {0x36, u'6'},      {0x37, u'7'},
    {0x38, u'8'},      {0x39, u'9'},      {0x3A, u':'},      {0x3B, u';'},      {0x3C, u'<'},      {0x3D, u'='},
    {0x3E, u'>'},      {0x3F, u'?'},      {0x40, u'\u2245'}, {0x41, u'\u0391'}, {0x42, u'\u0392'}, {0x43, u'\u03A7'},
    {0x44, u'\u0394'}, {0x45, u'\u0395'}, {0x46, u'\u03A6'}, {0x47, u'\u0393'}, {0x48, u'\u0397'}, {0x49, u'\u0399'},
    {0x4A, u'\u03D1'}, {0x4B, u'\u039A'}, {0x4C, u'\u039B'}, {0x4D, u'\u039C'}, {0x4E, u'\u039D'}, {0x4F, u'\u039F'},
    {0x50, u'\u03A0'}, {0x51, u'\u0398'}, {0x52, u'\u03A1'}, {0x53, u'\u03A3'}, {0x54, u'\u03A4'}, {0x55, u'\u03A5'},
    {0x56, u'\u03C2'}, {0x57, u'\u03A9'}, {0x58, u'\u039E'}, {0x59, u'\u03A8'}, {0x5A, u'\u0396'}, {0x5B, u'['},
    {0x5C, u'\u2234'}, {0x5D, u']'},      {0x5E, u'\u22A5'}, {0x5F, u'_'},      {0x61, u'\u03B1'}, {0x62, u'\u03B2'},
    {0x63, u'\u03C7'}, {0x64, u'\u03B4'}, {0x65, u'\u03B5'}, {0x66, u'\u03C6'}, {0x67, u'\u03B3'}, {0x68, u'\u03B7'},
    {0x69, u'\u03B9'}, {0x6A, u'\u03D5'}, {0x6B, u'\u03BA'}, {0x6C, u'\u03BB'}, {0x6D, u'\u03BC'}, {0x6E, u'\u03BD'},
    {0x6F, u'\u03BF'}, {0x70, u'\u03C0'}, {0x71, u'\u03B8'}, {0x72, u'\u03C1'}, {0x73, u'\u03C3'}, {0x74, u'\u03C4'},
    {0x75, u'\u03C5'}, {0x76, u'\u03D6'}, {0x77, u'\u03C9'}, {0x78, u'\u03BE'}, {0x79, u'\u03C8'}, {0x7A, u'\u03B6'},
    {0x7B, u'{'},      {0x7C, u'|'},      {0x7D, u'}'},      {0x7E, u'\u223C'}, {0xA0, u'\u20AC'}, {0xA1, u'\u03D2'},
    {0xA2, u'\u2032'}, {0xA3, u'\u2264'}, {0xA4, u'\u2044'}, {0xA5, u'\u221E'}, {0xA6, u'\u0192'}, {0xA7, u'\u2663'},
    {0xA8, u'\u2666'}, {0xA9, u'\u2665'}, {0xAA, u'\u2660'}, {0xAB, u'\u2194'}, {0xAC, u'\u2190'}, {0xAD, u'\u2191'},
    {0xAE, u'\u2192'}, {0xAF, u'\u2193'}, {0xB0, u'\u00B0'}, {0xB1, u'\u00B1'}, {0xB2, u'\u2033'}, {0xB3, u'\u2265'},
    {0xB4, u'\u00D7'}, {0xB5, u'\u221D'}, {0xB6, u'\u2202'}, {0xB7, u'\u2022'}, {0xB8, u'\u00F7'}, {0xB9, u'\u2260'},
    {0xBA, u'\u2261'}, {0xBB, u'\u2248'}, {0xBC, u'\u2026'}, {0xBD, u'\u23D0'}, {0xBE, u'\u23AF'}, {0xBF, u'\u21B5'},
    {0xC0, u'\u2135'}, {0xC1, u'\u2111'}, {0xC2, u'\u211C'}, {0xC3, u'\u2118'}, {0xC4, u'\u2297'}, {0xC5, u'\u2295'},
    {0xC6, u'\u2205'}, {0xC7, u'\u2229'}, {0xC8, u'\u222A'}, {0xC9, u'\u2283'}, {0xCA, u'\u2287'}, {0xCB, u'\u2284'},
    {0xCC, u'\u2282'}, {0xCD, u'\u2286'}, {0xCE, u'\u2208'}, {0xCF, u'\u2209'}, {0xD0, u'\u2220'}, {0xD1, u'\u2207'},
    {0xD2, u'\u00AE'}, {0xD3, u'\u00A9'}, {0xD4, u'\u2122'}, {0xD5, u'\u220F'}, {0xD6, u'\u221A'}, {0xD7, u'\u22C5'},
    {0xD8, u'\u00AC'}, {0xD9, u'\u2227'}, {0xDA, u'\u2228'}, {0xDB, u'\u21D4'}, {0xDC, u'\u21D0'}, {0xDD, u'\u21D1'},
    {0xDE, u'\u21D2'}, {0xDF, u'\u21D3'}, {0xE0, u'\u25CA'}, {0xE1, u'\u2329'}, {0xE2, u'\u00AE'}, {0xE3, u'\u00A9'},
    {0xE4, u'\u2122'}, {0xE5, u'\u2211'}, {0xE6, u'\u239B'}, {0xE7, u'\u239C'}, {0xE8, u'\u239D'}, {0xE9, u'\u23A1'},
    {0xEA, u'\u23A2'}, {0xEB, u'\u23A3'}, {0xEC, u'\u23A7'}, {0xED, u'\u23A8'}, {0xEE, u'\u23A9'}, {0xEF, u'\u23AA'},
    {0xF1, u'\u232A'}, {0xF2, u'\u222B'}, {0xF3, u'\u2320'}, {0xF4, u'\u23AE'}, {0xF5, u'\u2321'}, {0xF6, u'\u239E'},
    {0xF7, u'\u239F'}, {0xF8, u'\u23A0'}, {0xF9, u'\u23A4'}, {0xFA, u'\u23A5'}, {0xFB, u'\u23A6'}, {0xFC, u'\u23AB'},
    {0xFD, u'\u23AC'}, {0xFE, u'\u23AD'},
};

/// Wingdings is a font of pictures, most of which no text needs; these are the shapes documents
/// use as bullets, each with the Unicode character of the same look.
constexpr SymbolCode kWingdingsCodes[] = {
    {0x46, u'\u261E'}, // white right pointing index
    {0x6C, u'\u25CF'}, // black circle
    {0x6E, u'\u25A0'}, // black square
    {0x6F, u'\u25A1'}, // white square
    {0x71, u'\u2751'}, // lower right shadowed white square
    {0x75, u'\u25C6'}, // black diamond
    {0x76, u'\u2756'}, // black diamond minus white X
    {0x77, u'\u2B25'}, // black medium diamond
    {0x9E, u'\u00B7'}, // middle dot
    {0x9F, u'\u2022'}, // bullet
    {0xA0, u'\u25AA'}, // black small square
    {0xA7, u'\u25AA'}, // black small square
    {0xA8, u'\u25FB'}, // white medium square
    {0xD8, u'\u27A2'}, // three-D top-lighted rightwards arrowhead
    {0xFA, u'\u25AB'}, // white small square
    {0xFC, u'\u2713'}, // check mark
};

constexpr bool isSortedByCode(std::span<const SymbolCode> codes)
{
    return std::adjacent_find(codes.begin(), codes.end(), [](const SymbolCode& a, const SymbolCode& b) {
               return a.code >= b.code;
           }) == codes.end();
}
static_assert(isSortedByCode(kSymbolCodes), "the binary search needs the codes in increasing order");
static_assert(isSortedByCode(kWingdingsCodes), "the binary search needs the codes in increasing order");

std::span<const SymbolCode> codesOf(std::u16string_view fontName) noexcept
{
    if (equalsIgnoreCase(fontName, u"Symbol"))
        return kSymbolCodes;
    if (equalsIgnoreCase(fontName, u"Wingdings"))
        return kWingdingsCodes;
    return {};
}

} // namespace

char16_t symbolFontCharacter(std::u16string_view fontName, char16_t character) noexcept
{
    // Codes below 0x20 are control characters in any font.
    const bool privateUse = character >= 0xF020 && character <= 0xF0FF;
    if (!privateUse && (character < 0x20 || character > 0xFF))
        return character;
    const std::span<const SymbolCode> codes = codesOf(fontName);
    const auto code = static_cast<uint8_t>(character & 0xFF);
    const auto found = std::lower_bound(codes.begin(), codes.end(), code,
                                        [](const SymbolCode& entry, uint8_t wanted) { return entry.code < wanted; });
    return found != codes.end() && found->code == code ? found->character : character;
}

} // namespace velmo::core
