#include "formats/docx/open_xml_theme_fonts.h"

#include "core/unicode_text.h"
#include "formats/docx/open_xml_drawing_values.h"
#include "formats/docx/open_xml_reading.h"

#include <algorithm>
#include <optional>

namespace velmo::formats {

namespace {

constexpr std::string_view kDrawingMainStrictNamespace = "http://purl.oclc.org/ooxml/drawingml/main";

/// Where each script's typeface sits in a font's slots.
enum class ThemeScript : size_t { Latin, EastAsian, ComplexScript };

constexpr size_t kScriptCount = 3;
constexpr size_t kMajorFont = 0;
constexpr size_t kMinorFont = kScriptCount;

struct ThemeFontWord {
    std::string_view word;
    size_t slot;
};

constexpr size_t slotOf(size_t font, ThemeScript script) noexcept
{
    return font + static_cast<size_t>(script);
}

// ASCII and high-ANSI text both take the Latin typeface; "Bidi" is the complex-script one.
constexpr std::array<ThemeFontWord, 8> kThemeFontWords{{
    {"majorAscii", slotOf(kMajorFont, ThemeScript::Latin)},
    {"majorHAnsi", slotOf(kMajorFont, ThemeScript::Latin)},
    {"majorEastAsia", slotOf(kMajorFont, ThemeScript::EastAsian)},
    {"majorBidi", slotOf(kMajorFont, ThemeScript::ComplexScript)},
    {"minorAscii", slotOf(kMinorFont, ThemeScript::Latin)},
    {"minorHAnsi", slotOf(kMinorFont, ThemeScript::Latin)},
    {"minorEastAsia", slotOf(kMinorFont, ThemeScript::EastAsian)},
    {"minorBidi", slotOf(kMinorFont, ThemeScript::ComplexScript)},
}};

bool isDrawingElement(const XmlReader& reader, std::string_view localName) noexcept
{
    return reader.localName() == localName &&
           (reader.namespaceUri() == kDrawingMainNamespace || reader.namespaceUri() == kDrawingMainStrictNamespace);
}

/// The script of a font's typeface element; none for the per-script "font" list and the rest.
std::optional<ThemeScript> scriptOf(const XmlReader& reader) noexcept
{
    if (isDrawingElement(reader, "latin"))
        return ThemeScript::Latin;
    if (isDrawingElement(reader, "ea"))
        return ThemeScript::EastAsian;
    if (isDrawingElement(reader, "cs"))
        return ThemeScript::ComplexScript;
    return std::nullopt;
}

} // namespace

OpenXmlThemeFonts::OpenXmlThemeFonts()
{
    typefaces_[slotOf(kMajorFont, ThemeScript::Latin)] = u"Calibri Light";
    typefaces_[slotOf(kMinorFont, ThemeScript::Latin)] = u"Calibri";
}

void OpenXmlThemeFonts::read(XmlReader& reader)
{
    while (reader.read()) {
        if (reader.kind() == XmlNodeKind::StartElement)
            break;
    }
    if (reader.kind() != XmlNodeKind::StartElement || !isDrawingElement(reader, "theme"))
        return;
    typefaces_ = {};
    const auto readFont = [&](size_t font) {
        forEachChildElement(reader, [&] {
            const std::optional<ThemeScript> script = scriptOf(reader);
            const std::optional<std::string_view> typeface = reader.attribute("", "typeface");
            if (script && typeface && typeface->size() <= kMaxTypefaceLength)
                typefaces_[slotOf(font, *script)] = core::utf8ToUtf16(*typeface);
            reader.skipSubtree();
        });
    };
    forEachChildElement(reader, [&] {
        if (!isDrawingElement(reader, "themeElements")) {
            reader.skipSubtree();
            return;
        }
        forEachChildElement(reader, [&] {
            if (!isDrawingElement(reader, "fontScheme")) {
                reader.skipSubtree();
                return;
            }
            forEachChildElement(reader, [&] {
                if (isDrawingElement(reader, "majorFont"))
                    readFont(kMajorFont);
                else if (isDrawingElement(reader, "minorFont"))
                    readFont(kMinorFont);
                else
                    reader.skipSubtree();
            });
        });
    });
}

const std::u16string* OpenXmlThemeFonts::find(std::string_view word) const noexcept
{
    const auto found = std::ranges::find(kThemeFontWords, word, &ThemeFontWord::word);
    if (found == kThemeFontWords.end() || typefaces_[found->slot].empty())
        return nullptr;
    return &typefaces_[found->slot];
}

} // namespace velmo::formats
