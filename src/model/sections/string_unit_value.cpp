/*
 * Parses markup length and angle strings into a value with its unit, and writes drawing lengths
 * back out. Each public parser hands parse its own suffix table and its unit for a bare number.
 * parse splits the text at its last digit or point, matches the upper-cased suffix, reads the
 * number with parseNumber and checks its range. formatVmlUnit goes the other way: it prints pixels
 * and EMU as whole numbers and appends a lower-case suffix only for the units named in the drawing
 * table.
 */
#include "model/sections/string_unit_value.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>

namespace velmo::model {

namespace {

struct SuffixEntry {
    std::u16string_view suffix; // upper case
    UnitType type;
};

// The empty-suffix entry gives the unit of a bare number such as "10".
constexpr std::array kUnitSuffixes = {
    SuffixEntry{u"", UnitType::Pixel},        SuffixEntry{u"PX", UnitType::Pixel},     SuffixEntry{u"PT", UnitType::Point},
    SuffixEntry{u"%", UnitType::Percentage},  SuffixEntry{u"PC", UnitType::Pica},      SuffixEntry{u"IN", UnitType::Inch},
    SuffixEntry{u"MM", UnitType::Millimeter}, SuffixEntry{u"CM", UnitType::Centimeter}, SuffixEntry{u"EM", UnitType::Em},
    SuffixEntry{u"EX", UnitType::Ex},
};

constexpr std::array kVmlUnitSuffixes = {
    SuffixEntry{u"", UnitType::Emu},         SuffixEntry{u"PX", UnitType::Pixel},     SuffixEntry{u"PT", UnitType::Point},
    SuffixEntry{u"PC", UnitType::Pica},      SuffixEntry{u"IN", UnitType::Inch},      SuffixEntry{u"MM", UnitType::Millimeter},
    SuffixEntry{u"CM", UnitType::Centimeter},
};

constexpr std::array kRotationUnitSuffixes = {
    SuffixEntry{u"", UnitType::Degree},
    SuffixEntry{u"FD", UnitType::FixedDegree},
};

/// An optional sign, digits and at most one point, in invariant notation.
std::optional<float> parseNumber(std::u16string_view text)
{
    // Any non-ASCII unit rejects the number, because from_chars reads narrow characters.
    std::string ascii;
    for (const char16_t character : text) {
        if (character > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(character));
    }
    // One leading plus is dropped because from_chars does not accept it. A second plus, as in
    // "++5", is still rejected by the next check.
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(0, 1);
    // Exponents, "inf", "nan" and hex forms are rejected by their letters before from_chars sees
    // them. An empty number also fails here.
    if (ascii.empty() || ascii.front() == '+' || ascii.find_first_of("eEinxXpP") != std::string::npos)
        return std::nullopt;
    float value = 0.0f;
    // The whole string must be consumed, so "1.2.3" fails even though from_chars reads "1.2".
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

Unit parse(std::u16string_view text, std::span<const SuffixEntry> suffixes, UnitType unparsedType, float minimum,
           float maximum)
{
    // The last digit or point ends the number. "12.5pt" splits into "12.5" and "pt", while "pt"
    // alone has an empty number and suffix "PT".
    const size_t split = text.find_last_of(u"0123456789.");
    const std::u16string_view number = split == std::u16string_view::npos ? std::u16string_view() : text.substr(0, split + 1);
    std::u16string suffix(split == std::u16string_view::npos ? text : text.substr(split + 1));
    // Only ASCII letters are upper-cased, so matching ignores letter case for ASCII suffixes
    // alone.
    for (char16_t& character : suffix) {
        if (character >= u'a' && character <= u'z')
            character = static_cast<char16_t>(character - u'a' + u'A');
    }
    const SuffixEntry* entry = nullptr;
    // The loop keeps the last match. Each table's suffixes are distinct, so at most one entry
    // matches.
    for (const SuffixEntry& candidate : suffixes) {
        if (candidate.suffix == suffix)
            entry = &candidate;
    }
    // An unknown suffix throws. A known suffix with an unreadable number, such as "pt" or
    // "1.2.3px", gives 0 in the bare-number unit, not the suffix's unit.
    if (!entry)
        throw core::EditorException::invalidValue(core::utf16ToUtf8(text), "UnitType");
    const std::optional<float> value = parseNumber(number);
    if (!value)
        return Unit{0.0f, unparsedType};
    Unit result{*value, entry->type};
    // Pixel and EMU values are truncated toward zero before the range check, so "-2.7px" becomes
    // -2.
    if (result.type == UnitType::Pixel || result.type == UnitType::Emu)
        result.value = std::trunc(result.value);
    // With the default limits, "40000" throws here.
    if (result.value < minimum || result.value > maximum)
        throw core::EditorException::internalError();
    return result;
}

} // namespace

Unit StringUnitValueParser::parseUnit(std::u16string_view text, float minimum, float maximum)
{
    return parse(text, kUnitSuffixes, UnitType::Pixel, minimum, maximum);
}

// A bare number means EMU here, and "%", "em" and "ex" are unknown suffixes that throw.
Unit StringUnitValueParser::parseVmlUnit(std::u16string_view text, float minimum, float maximum)
{
    return parse(text, kVmlUnitSuffixes, UnitType::Emu, minimum, maximum);
}

// Only a bare number or "fd" is accepted; "10fd" is 10 fixed degrees.
Unit StringUnitValueParser::parseRotationUnit(std::u16string_view text, float minimum, float maximum)
{
    return parse(text, kRotationUnitSuffixes, UnitType::Degree, minimum, maximum);
}

std::u16string formatVmlUnit(const Unit& unit)
{
    std::string number;
    if (unit.type == UnitType::Pixel || unit.type == UnitType::Emu) {
        // The cast truncates toward zero, so 3.9 EMU is written "3".
        number = std::to_string(static_cast<int64_t>(unit.value));
    } else {
        char buffer[32];
        // to_chars writes the shortest form that reads back as the same float. If conversion
        // fails, the number is left empty.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, unit.value);
        number.assign(buffer, error == std::errc() ? end : buffer);
    }
    const char* suffix = "";
    switch (unit.type) {
    case UnitType::Pixel: suffix = "px"; break;
    case UnitType::Point: suffix = "pt"; break;
    case UnitType::Pica: suffix = "pc"; break;
    case UnitType::Inch: suffix = "in"; break;
    case UnitType::Millimeter: suffix = "mm"; break;
    case UnitType::Centimeter: suffix = "cm"; break;
    // These units get no suffix. A Point of 12.5 becomes "12.5pt", an Emu of 9525 becomes "9525"
    // and a Percentage of 50 becomes "50".
    case UnitType::Percentage: break;
    case UnitType::Em: break;
    case UnitType::Ex: break;
    case UnitType::Emu: break;
    case UnitType::Degree: break;
    case UnitType::FixedDegree: break;
    }
    return core::utf8ToUtf16(number + suffix);
}

} // namespace velmo::model
