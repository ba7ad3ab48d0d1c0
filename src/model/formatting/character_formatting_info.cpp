/*
 * Implements the out-of-line members of CharacterFormattingInfo. It keeps a case-insensitive hash
 * next to the font name, stores the clamped double font size in the upper half of the packed word,
 * copies and compares properties through the rows of the character property table, and supplies
 * equality, hashing and the document default.
 */
#include "model/formatting/character_formatting_info.h"

#include "core/case_insensitive.h"
#include "model/formatting/character_property_table.h"

#include <algorithm>

namespace velmo::model {

void CharacterFormattingInfo::setFontName(std::u16string name)
{
    fontName_ = std::move(name);
    fontNameHash_ = core::hashIgnoreCase(fontName_);
}

void CharacterFormattingInfo::setDoubleFontSize(int32_t halfPoints) noexcept
{
    // The value is clamped before shifting and the low 16 bits are kept. So 22 becomes 22 << 16,
    // -4 is stored as 0 and 70000 as 65535, while bold, underline and the other packed properties
    // are unchanged.
    const auto clamped = static_cast<uint32_t>(std::clamp(halfPoints, 0, 0xFFFF));
    packed_ = (packed_ & 0xFFFFu) | clamped << 16;
}

void CharacterFormattingInfo::copyProperties(const CharacterFormattingInfo& source, CharacterPropertiesMask mask)
{
    copyMaskedProperties(CharacterPropertyTable::kRows, *this, source, mask);
}

CharacterPropertiesMask CharacterFormattingInfo::differingProperties(const CharacterFormattingInfo& other) const
{
    return differingPropertyBits<CharacterPropertiesMask>(CharacterPropertyTable::kRows, *this, other);
}

bool CharacterFormattingInfo::operator==(const CharacterFormattingInfo& other) const noexcept
{
    // The stored hashes are compared first as a quick reject. Because the hash ignores case,
    // "Arial" and "ARIAL" get past it and then compare equal.
    return packed_ == other.packed_ && foreColor_ == other.foreColor_ && backColor_ == other.backColor_ &&
           underlineColor_ == other.underlineColor_ && strikeoutColor_ == other.strikeoutColor_ &&
           fontNameHash_ == other.fontNameHash_ && core::equalsIgnoreCase(fontName_, other.fontName_);
}

size_t CharacterFormattingInfo::hash() const noexcept
{
    // Only some fields feed the hash. Objects that compare equal still hash alike, because the
    // font name hash ignores case.
    return fontNameHash_ ^ packed_ ^ (static_cast<size_t>(foreColor_) << 8) ^ (static_cast<size_t>(backColor_) << 8);
}

CharacterFormattingInfo CharacterFormattingInfo::documentDefault()
{
    CharacterFormattingInfo info;
    info.setFontName(u"Calibri");
    // 22 half-points is 11 pt.
    info.setDoubleFontSize(22);
    return info;
}

} // namespace velmo::model
