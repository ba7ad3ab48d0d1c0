#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmo::formats {

class XmlReader;

/// The fonts of a document's theme, which run properties may name instead of a font
/// ("asciiTheme" = "minorHAnsi"): a major (headings) and a minor (body) font, each for Latin, East
/// Asian and complex-script text. Filled once per document before the styles are read, then looked
/// up for each "rFonts" that names a theme font.
class OpenXmlThemeFonts {
public:
    /// Typefaces longer than this (UTF-8 bytes) are taken for none: no font has such a name, and
    /// every run naming the theme font would carry a copy.
    static constexpr size_t kMaxTypefaceLength = 255;

    /// The fonts of the usual office theme, for a package without a theme part.
    OpenXmlThemeFonts();

    /// Takes the font scheme of a theme part: its "theme" root, "themeElements", "fontScheme",
    /// then "majorFont" and "minorFont" with their "latin", "ea" and "cs" typefaces; a typeface
    /// the scheme does not give is none. A part with another root changes nothing. XML that is
    /// not well-formed where it is read raises the XML reader's error.
    void read(XmlReader& reader);

    /// The font a theme font word ("majorAscii", "minorBidi"...) stands for; null for a word that
    /// names no theme font and for a typeface that is none.
    [[nodiscard]] const std::u16string* find(std::string_view word) const noexcept;

private:
    /// One typeface per font and script: major Latin, East Asian, complex script, then minor.
    std::array<std::u16string, 6> typefaces_;
};

} // namespace velmo::formats
