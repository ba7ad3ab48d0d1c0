/*
 * Implements the checked setters, comparison, hashing and masked copying of paragraph values.
 * Setters for spacing, line spacing, first-line indent and outline level reject out-of-range input
 * with an editor exception naming the property, so stored values stay in range. Copying and
 * comparing per property are handed to the rows of the paragraph property table.
 */
#include "model/formatting/paragraph_formatting_info.h"

#include "core/editor_exception.h"
#include "model/formatting/paragraph_property_table.h"

#include <bit>
#include <string>

namespace velmo::model {

namespace {

// Renders a float for an error message without trailing zeros: std::to_string gives six decimals,
// so 1.5f becomes "1.500000" then "1.5", and 2.0f becomes "2.000000", then "2." and finally "2".
std::string formatFloat(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

void ParagraphFormattingInfo::setSpacingBefore(int32_t value)
{
    if (value < 0)
        throw core::EditorException::invalidValue(value, "SpacingBefore");
    spacingBefore_ = value;
}

void ParagraphFormattingInfo::setSpacingAfter(int32_t value)
{
    if (value < 0)
        throw core::EditorException::invalidValue(value, "SpacingAfter");
    spacingAfter_ = value;
}

void ParagraphFormattingInfo::setLineSpacing(float value)
{
    // Written as a negated >= so that NaN, for which every comparison is false, is rejected along
    // with negative values.
    if (!(value >= 0.0f))
        throw core::EditorException::invalidValue(formatFloat(value), "LineSpacing");
    lineSpacing_ = value;
}

void ParagraphFormattingInfo::setFirstLineIndent(int32_t value)
{
    if (value < 0)
        throw core::EditorException::invalidValue(value, "FirstLineIndent");
    firstLineIndent_ = value;
}

void ParagraphFormattingInfo::setOutlineLevel(int32_t value)
{
    // The level is stored in a 4-bit field; values outside 0..9 throw here before setField could
    // mask them into some other level.
    if (value < 0 || value > 9)
        throw core::EditorException::invalidValue(value, "OutlineLevel");
    setField(kOutlineLevelBits, static_cast<uint32_t>(value));
}

void ParagraphFormattingInfo::copyProperties(const ParagraphFormattingInfo& source, ParagraphPropertiesMask mask) noexcept
{
    // For each bit of mask, the matching row of the table copies that property's value.
    copyMaskedProperties(ParagraphPropertyTable::kRows, *this, source, mask);
}

ParagraphPropertiesMask ParagraphFormattingInfo::differingProperties(const ParagraphFormattingInfo& other) const noexcept
{
    return differingPropertyBits<ParagraphPropertiesMask>(ParagraphPropertyTable::kRows, *this, other);
}

bool ParagraphFormattingInfo::operator==(const ParagraphFormattingInfo& other) const noexcept
{
    // Compares every stored field; packed_ covers all the small enumerations and flags in one
    // comparison.
    return packed_ == other.packed_ && leftIndent_ == other.leftIndent_ && rightIndent_ == other.rightIndent_ &&
           spacingBefore_ == other.spacingBefore_ && spacingAfter_ == other.spacingAfter_ &&
           firstLineIndent_ == other.firstLineIndent_ && lineSpacing_ == other.lineSpacing_ &&
           backColor_ == other.backColor_ && leftBorder_ == other.leftBorder_ && rightBorder_ == other.rightBorder_ &&
           topBorder_ == other.topBorder_ && bottomBorder_ == other.bottomBorder_;
}

size_t ParagraphFormattingInfo::hash() const noexcept
{
    // Each signed length is reinterpreted as unsigned and shifted 7 bits further than the one
    // before, so the five lengths land at different bit positions before they are combined.
    const auto lengths = static_cast<size_t>(static_cast<uint32_t>(leftIndent_)) ^
                         static_cast<size_t>(static_cast<uint32_t>(rightIndent_)) << 7 ^
                         static_cast<size_t>(static_cast<uint32_t>(spacingBefore_)) << 14 ^
                         static_cast<size_t>(static_cast<uint32_t>(spacingAfter_)) << 21 ^
                         static_cast<size_t>(static_cast<uint32_t>(firstLineIndent_)) << 28;
    // Borders are shifted by 0 to 3 bits so the same border on two different sides changes the
    // hash differently.
    return packed_ ^ lengths ^ std::bit_cast<uint32_t>(lineSpacing_) ^ backColor_ ^ leftBorder_.hash() ^
           rightBorder_.hash() << 1 ^ topBorder_.hash() << 2 ^ bottomBorder_.hash() << 3;
}

ParagraphFormattingInfo ParagraphFormattingInfo::documentDefault()
{
    // Built through the checked setters; every value given is in range, so nothing here throws.
    ParagraphFormattingInfo info;
    info.setSpacingAfter(200);
    info.setLineSpacingType(ParagraphLineSpacing::Multiple);
    info.setLineSpacing(1.15f);
    info.setWidowOrphanControl(true);
    return info;
}

} // namespace velmo::model
