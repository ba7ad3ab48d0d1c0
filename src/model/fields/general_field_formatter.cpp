/*
 * Applies general format keywords to field values. findFormat maps a keyword to a
 * GeneralFieldFormat, using the case of its first letter to tell formats such as ROMAN and roman
 * apart. formatNumber rounds the value to a whole number where the format needs one. It then
 * renders it as letters, English words, Roman numerals, hex, decimal digits, characters from fixed
 * Unicode blocks or stem-and-branch symbols. formatText turns text into a number, by parsing or by
 * calculation, for the number formats, and applies culture case mapping for the four case formats.
 * The culture_ member supplies number parsing, number text and case mapping throughout.
 */
#include "model/fields/general_field_formatter.h"

#include "core/culture.h"
#include "model/fields/field_format_error.h"
#include "model/fields/mathematical_calculator.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/numbering/english_number_text.h"
#include "model/numbering/ordinal_based_number_converter.h"
#include "model/sections/document_model_unit_converter.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <cmath>

namespace velmo::model {

namespace {

struct Keyword {
    std::u16string_view name;
    GeneralFieldFormat format;
};

// Case matters: ALPHABETIC and alphabetic, and ROMAN and roman, give different formats, and dbnum1
// and kanjinum1 both give DbNum1. lookUp searches the table in order.
constexpr std::array<Keyword, 27> kKeywords = {{
    {u"ALPHABETIC", GeneralFieldFormat::UpperAlphabetic},
    {u"alphabetic", GeneralFieldFormat::LowerAlphabetic},
    {u"arabic", GeneralFieldFormat::Arabic},
    {u"arabicdash", GeneralFieldFormat::ArabicDash},
    {u"cardtext", GeneralFieldFormat::CardText},
    {u"ordtext", GeneralFieldFormat::OrdText},
    {u"ordinal", GeneralFieldFormat::Ordinal},
    {u"dollartext", GeneralFieldFormat::DollarText},
    {u"hex", GeneralFieldFormat::Hex},
    {u"ROMAN", GeneralFieldFormat::UpperRoman},
    {u"roman", GeneralFieldFormat::LowerRoman},
    {u"circlenum", GeneralFieldFormat::CircleNum},
    {u"gb1", GeneralFieldFormat::Gb1},
    {u"gb2", GeneralFieldFormat::Gb2},
    {u"gb3", GeneralFieldFormat::Gb3},
    {u"gb4", GeneralFieldFormat::Gb4},
    {u"zodiac1", GeneralFieldFormat::Zodiac1},
    {u"zodiac2", GeneralFieldFormat::Zodiac2},
    {u"zodiac3", GeneralFieldFormat::Zodiac3},
    {u"dbchar", GeneralFieldFormat::DbChar},
    {u"dbnum1", GeneralFieldFormat::DbNum1},
    {u"kanjinum1", GeneralFieldFormat::DbNum1},
    {u"sbchar", GeneralFieldFormat::SbChar},
    {u"caps", GeneralFieldFormat::Caps},
    {u"firstcap", GeneralFieldFormat::FirstCap},
    {u"lower", GeneralFieldFormat::Lower},
    {u"upper", GeneralFieldFormat::Upper},
}};

constexpr std::u16string_view kHeavenlyStems = u"\u7532\u4E59\u4E19\u4E01\u620A\u5DF1\u5E9A\u8F9B\u58EC\u7678";
constexpr std::u16string_view kEarthlyBranches =
    u"\u5B50\u4E11\u5BC5\u536F\u8FB0\u5DF3\u5348\u672A\u7533\u9149\u620D\u4EA5";
constexpr std::u16string_view kIdeographicDigits = u"\u3007\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";
constexpr char16_t kFirstCircledNumber = u'\u2460';
constexpr char16_t kFirstNumberWithFullStop = u'\u2488';
constexpr char16_t kFirstParenthesizedNumber = u'\u2474';
constexpr char16_t kFirstParenthesizedIdeograph = u'\u3220';

// ASCII letters only; other characters are copied as they are.
std::u16string asciiCaseMapped(std::u16string_view text, bool upper)
{
    std::u16string mapped(text);
    for (char16_t& character : mapped) {
        if (upper && character >= u'a' && character <= u'z')
            character = static_cast<char16_t>(character - u'a' + u'A');
        else if (!upper && character >= u'A' && character <= u'Z')
            character = static_cast<char16_t>(character - u'A' + u'a');
    }
    return mapped;
}

std::optional<GeneralFieldFormat> lookUp(std::u16string_view name)
{
    for (const Keyword& keyword : kKeywords) {
        if (keyword.name == name)
            return keyword.format;
    }
    return std::nullopt;
}

/// The value rounded to a whole number, halves to even.
int64_t wholeNumber(double value)
{
    // The limit is below 2^63 (about 9.22e18), so every accepted value fits in int64 after
    // rounding. NaN and infinities throw as well.
    constexpr double kLimit = 9.2e18; // inside the int64 range
    if (!std::isfinite(value) || std::fabs(value) >= kLimit)
        throw FieldFormatError::numberNotRepresentable();
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return roundHalfToEven(value);
}

// Both bounds are inclusive, and a value out of range throws rather than being clamped.
int64_t wholeNumberWithin(double value, int64_t minimum, int64_t maximum)
{
    const int64_t number = wholeNumber(value);
    if (number < minimum || number > maximum)
        throw FieldFormatError::numberNotRepresentable();
    return number;
}

std::u16string converted(NumberingFormat format, int64_t value)
{
    return OrdinalBasedNumberConverter::createConverter(format).convertNumber(value);
}

std::u16string decimalText(int64_t value)
{
    return converted(NumberingFormat::Decimal, value);
}

/// `first` + value - 1 for values 1 to `count`, decimal digits otherwise.
std::u16string numberFromBlock(int64_t value, char16_t first, int64_t count)
{
    // Zero, negatives and values above count fall back to decimal text. Inside the range, 3 gives
    // the character two after first.
    if (value < 1 || value > count)
        return decimalText(value);
    return std::u16string(1, static_cast<char16_t>(first + value - 1));
}

// Same rule as numberFromBlock, but the symbol is taken from the string: 1 gives its first
// character.
std::u16string symbolOrDecimal(int64_t value, std::u16string_view symbols)
{
    if (value < 1 || value > static_cast<int64_t>(symbols.size()))
        return decimalText(value);
    return std::u16string(1, symbols[static_cast<size_t>(value - 1)]);
}

std::u16string circledNumber(int64_t value)
{
    // Negatives throw, 0 falls back to "0" and 21 to "21"; only 1 to 20 use the block.
    if (value < 0)
        throw FieldFormatError::numberNotRepresentable();
    return numberFromBlock(value, kFirstCircledNumber, 20);
}

// Printable ASCII from '!' to '~' moves to its full-width form by adding the offset: '1' (U+0031)
// becomes U+FF11. Any character not handled here throws, so the input must hold only ASCII, spaces
// or the minus sign U+2212.
std::u16string fullWidthText(std::u16string_view text)
{
    constexpr char16_t kFullWidthOffset = 0xFEE0;
    std::u16string wide;
    wide.reserve(text.size());
    for (const char16_t character : text) {
        if (character >= u'!' && character <= u'~')
            wide += static_cast<char16_t>(character + kFullWidthOffset);
        else if (character == u' ')
            wide += u'\u3000'; // ideographic space
        else if (character == u'\u2212')
            wide += u'\uFF0D'; // the minus sign some cultures use
        else
            throw FieldFormatError::invalidArgument(std::u16string(1, character), "numeric character");
    }
    return wide;
}

// Each decimal digit is replaced by the character at that index of kIdeographicDigits. A negative
// value's minus sign throws.
std::u16string ideographicDigits(int64_t value)
{
    std::u16string text = decimalText(value);
    for (char16_t& character : text) {
        if (character < u'0' || character > u'9')
            throw FieldFormatError::invalidArgument(std::u16string(1, character), "digit");
        character = kIdeographicDigits[static_cast<size_t>(character - u'0')];
    }
    return text;
}

/// Upper-cases the first letter or digit; the rest stays as it is.
std::u16string withFirstWordCapitalized(std::u16string_view text, const core::Culture& culture)
{
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        const auto start = static_cast<size_t>(offset);
        UChar32 character = 0;
        U16_NEXT(text.data(), offset, length, character);
        if (u_isalnum(character)) {
            const auto end = static_cast<size_t>(offset);
            return std::u16string(text.substr(0, start)) + culture.toUpper(text.substr(start, end - start)) +
                   std::u16string(text.substr(end));
        }
    }
    return std::u16string(text);
}

} // namespace

// A keyword starting with an ASCII capital is first tried fully upper-cased, so "Roman" finds
// ROMAN. Any keyword is then tried fully lower-cased, so "Arabic" (no ARABIC entry) finds arabic
// and "rOMAN" finds roman. An empty keyword is tried lower-cased and finds nothing.
std::optional<GeneralFieldFormat> GeneralFieldFormatter::findFormat(std::u16string_view keyword)
{
    const bool startsUpper = !keyword.empty() && keyword[0] >= u'A' && keyword[0] <= u'Z';
    if (const auto format = lookUp(asciiCaseMapped(keyword, startsUpper)))
        return format;
    return lookUp(asciiCaseMapped(keyword, false));
}

// Every format except the four case formats counts as a number format, so a format added to the
// enum is a number format unless listed here.
bool GeneralFieldFormatter::isNumberFormat(GeneralFieldFormat format) noexcept
{
    return format != GeneralFieldFormat::Caps && format != GeneralFieldFormat::FirstCap &&
           format != GeneralFieldFormat::Lower && format != GeneralFieldFormat::Upper;
}

std::u16string GeneralFieldFormatter::formatNumber(double value, GeneralFieldFormat format) const
{
    using Format = GeneralFieldFormat;
    switch (format) {
    case Format::UpperAlphabetic:
        return converted(NumberingFormat::UpperLetter, wholeNumberWithin(value, 0, 780));
    case Format::LowerAlphabetic:
        return converted(NumberingFormat::LowerLetter, wholeNumberWithin(value, 0, 780));
    case Format::Arabic:
        return decimalText(wholeNumber(value));
    case Format::ArabicDash:
        return u"- " + NumericFieldFormatter(culture_).format(value, u"0") + u" -";
    case Format::CardText:
        return cardinalEnglishText(static_cast<uint64_t>(wholeNumberWithin(value, 0, 999999)));
    case Format::OrdText:
        return ordinalEnglishText(static_cast<uint64_t>(wholeNumberWithin(value, 0, 999999)));
    case Format::Ordinal: {
        const int64_t number = wholeNumber(value);
        // The suffix is chosen from the absolute value, negated in unsigned arithmetic, while the
        // digits keep the sign. For example, -3 gives "-3" followed by the suffix for 3.
        const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
        return decimalText(number) + std::u16string(englishOrdinalSuffix(magnitude));
    }
    case Format::DollarText:
        // The negated test also rejects NaN.
        if (!(value >= 0.0 && value < 1'000'000.0))
            throw FieldFormatError::numberNotRepresentable();
        return englishDollarText(value);
    case Format::Hex:
        return converted(NumberingFormat::Hex, wholeNumber(value));
    case Format::UpperRoman:
        return converted(NumberingFormat::UpperRoman, wholeNumber(value));
    case Format::LowerRoman:
        return converted(NumberingFormat::LowerRoman, wholeNumber(value));
    case Format::CircleNum:
        return circledNumber(wholeNumber(value));
    case Format::Gb1:
        return numberFromBlock(wholeNumber(value), kFirstNumberWithFullStop, 20);
    case Format::Gb2:
        return numberFromBlock(wholeNumber(value), kFirstParenthesizedNumber, 20);
    case Format::Gb3: {
        const int64_t number = wholeNumber(value);
        // Negatives throw through circledNumber, 0 to 10 go through circledNumber, and anything
        // above 10 is decimal.
        return number <= 10 ? circledNumber(number) : decimalText(number);
    }
    case Format::Gb4:
        return numberFromBlock(wholeNumber(value), kFirstParenthesizedIdeograph, 10);
    case Format::Zodiac1:
        return symbolOrDecimal(wholeNumber(value), kHeavenlyStems);
    case Format::Zodiac2:
        return symbolOrDecimal(wholeNumber(value), kEarthlyBranches);
    case Format::Zodiac3: {
        const int64_t number = wholeNumber(value);
        if (number < 0)
            throw FieldFormatError::numberNotRepresentable();
        if (number == 0)
            return u"0";
        // The stem cycles every 10 and the branch every 12. For example, 1 gives the first of
        // each, and 11 gives stem index 0 with branch index 10.
        return {kHeavenlyStems[static_cast<size_t>((number - 1) % 10)],
                kEarthlyBranches[static_cast<size_t>((number - 1) % 12)]};
    }
    case Format::DbChar:
        // The culture's number text is widened, so any character in it that fullWidthText does not
        // handle throws.
        return fullWidthText(culture_.formatNumber(value));
    case Format::DbNum1:
        return ideographicDigits(wholeNumber(value));
    case Format::SbChar:
        // At most 14 decimal places are kept, with trailing zeros dropped by the '#' places.
        return NumericFieldFormatter(culture_).format(value, u"0.##############");
    case Format::Caps:
    case Format::FirstCap:
    case Format::Lower:
    case Format::Upper:
        // The number is written as culture text first and then case-mapped as text.
        return formatText(culture_.formatNumber(value), format);
    }
    // Reached only for a value outside the listed enumerators.
    throw core::EditorException::internalError();
}

std::u16string GeneralFieldFormatter::formatText(std::u16string_view text, GeneralFieldFormat format) const
{
    // For example, "12" is parsed and formatted, "2+3" is calculated to 5, and "abc" makes the
    // calculator throw and comes back unchanged. Only errors from the calculator are caught here;
    // errors from formatNumber, such as "-1" with CircleNum, reach the caller.
    if (isNumberFormat(format)) {
        if (const std::optional<double> number = culture_.parseNumber(text))
            return formatNumber(*number, format);
        // Text that is no number may still be a sum ("2+3"); anything else stays as it is.
        double value = 0;
        try {
            value = MathematicalCalculator(culture_).calculate(text);
        } catch (const FieldFormatError&) {
            return std::u16string(text);
        }
        return formatNumber(value, format);
    }
    if (format == GeneralFieldFormat::Caps)
        return culture_.toTitle(text);
    if (format == GeneralFieldFormat::Lower)
        return culture_.toLower(text);
    if (format == GeneralFieldFormat::Upper)
        return culture_.toUpper(text);
    // Only FirstCap is left at this point.
    return withFirstWordCapitalized(text, culture_);
}

} // namespace velmo::model
