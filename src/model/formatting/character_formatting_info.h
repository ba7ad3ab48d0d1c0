/*
 * Holds the values of all character properties and the cached layer built on them.
 * CharacterFormattingInfo keeps underline, strikeout, script, the on/off flags and the double font
 * size in one 32-bit word, and keeps four colours and a font name beside it.
 * CharacterFormattingBase pairs such values with a 16-bit mask of UsedCharacterFormattingOption
 * bits telling which properties the layer sets; each of its setters stores the value and marks its
 * bit. Copying, comparing and the generic set go through the property table of
 * character_property_table.h, which must be included wherever `set` is instantiated.
 */
#pragma once

#include "model/formatting/alpha_color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace velmo::model {

// Its values run from 0 to 17, so they fit the 5-bit field (mask 0x1F) at the bottom of the packed
// word.
enum class UnderlineType : uint8_t {
    None,
    Single,
    Dotted,
    Dashed,
    DashDotted,
    DashDotDotted,
    Double,
    HeavyWave,
    LongDashed,
    ThickSingle,
    ThickDotted,
    ThickDashed,
    ThickDashDotted,
    ThickDashDotDotted,
    ThickLongDashed,
    DoubleWave,
    Wave,
    DashSmallGap,
};

// Three values each, so each enum fits a 2-bit field: strikeout at shift 5 and script at shift 7.
enum class StrikeoutType : uint8_t { None, Single, Double };

enum class CharacterFormattingScript : uint8_t { Normal, Subscript, Superscript };

/// One bit per character property: which properties a formatting layer sets.
enum class UsedCharacterFormattingOption : uint16_t {
    UseFontName = 1u << 0,
    UseDoubleFontSize = 1u << 1,
    UseFontBold = 1u << 2,
    UseFontItalic = 1u << 3,
    UseFontStrikeoutType = 1u << 4,
    UseFontUnderlineType = 1u << 5,
    UseAllCaps = 1u << 6,
    UseForeColor = 1u << 7,
    UseBackColor = 1u << 8,
    UseUnderlineColor = 1u << 9,
    UseStrikeoutColor = 1u << 10,
    UseUnderlineWordsOnly = 1u << 11,
    UseStrikeoutWordsOnly = 1u << 12,
    UseScript = 1u << 13,
    UseHidden = 1u << 14,
    UseNoProof = 1u << 15,
};

/// A set of UsedCharacterFormattingOption bits.
using CharacterPropertiesMask = uint16_t;
// Bits 0 to 15 are all taken by options, so this mask covers every property.
inline constexpr CharacterPropertiesMask kCharacterPropertiesMaskAll = 0xFFFF;

// Combines two options into a plain mask: UseFontBold | UseFontItalic gives 4 | 8 = 12.
[[nodiscard]] constexpr CharacterPropertiesMask operator|(UsedCharacterFormattingOption a, UsedCharacterFormattingOption b) noexcept
{
    return static_cast<CharacterPropertiesMask>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}

/// The table row of a character property; character_property_table.h defines it.
template <UsedCharacterFormattingOption Option>
struct CharacterPropertyRowOf;

/// The values of every character property. Small values share one packed word; font names
/// compare ignoring letter case.
class CharacterFormattingInfo {
public:
    [[nodiscard]] const std::u16string& fontName() const noexcept { return fontName_; }
    void setFontName(std::u16string name);
    // The size lives in the upper 16 bits, so it reads back as 0 to 65535.
    [[nodiscard]] int32_t doubleFontSize() const noexcept { return static_cast<int32_t>(packed_ >> 16); }
    /// Half-points, kept within 0..65535.
    void setDoubleFontSize(int32_t halfPoints) noexcept;
    [[nodiscard]] bool fontBold() const noexcept { return bit(kBoldBit); }
    void setFontBold(bool value) noexcept { setBit(kBoldBit, value); }
    [[nodiscard]] bool fontItalic() const noexcept { return bit(kItalicBit); }
    void setFontItalic(bool value) noexcept { setBit(kItalicBit, value); }
    [[nodiscard]] UnderlineType fontUnderlineType() const noexcept { return static_cast<UnderlineType>(packed_ & 0x1F); }
    void setFontUnderlineType(UnderlineType value) noexcept { setField(0, 0x1F, static_cast<uint32_t>(value)); }
    [[nodiscard]] StrikeoutType fontStrikeoutType() const noexcept { return static_cast<StrikeoutType>(packed_ >> 5 & 0x3); }
    void setFontStrikeoutType(StrikeoutType value) noexcept { setField(5, 0x3, static_cast<uint32_t>(value)); }
    [[nodiscard]] CharacterFormattingScript script() const noexcept { return static_cast<CharacterFormattingScript>(packed_ >> 7 & 0x3); }
    void setScript(CharacterFormattingScript value) noexcept { setField(7, 0x3, static_cast<uint32_t>(value)); }
    [[nodiscard]] bool allCaps() const noexcept { return bit(kAllCapsBit); }
    void setAllCaps(bool value) noexcept { setBit(kAllCapsBit, value); }
    [[nodiscard]] bool underlineWordsOnly() const noexcept { return bit(kUnderlineWordsOnlyBit); }
    void setUnderlineWordsOnly(bool value) noexcept { setBit(kUnderlineWordsOnlyBit, value); }
    [[nodiscard]] bool strikeoutWordsOnly() const noexcept { return bit(kStrikeoutWordsOnlyBit); }
    void setStrikeoutWordsOnly(bool value) noexcept { setBit(kStrikeoutWordsOnlyBit, value); }
    [[nodiscard]] bool hidden() const noexcept { return bit(kHiddenBit); }
    void setHidden(bool value) noexcept { setBit(kHiddenBit, value); }
    [[nodiscard]] bool noProof() const noexcept { return bit(kNoProofBit); }
    void setNoProof(bool value) noexcept { setBit(kNoProofBit, value); }
    [[nodiscard]] AlphaColor foreColor() const noexcept { return foreColor_; }
    void setForeColor(AlphaColor value) noexcept { foreColor_ = value; }
    [[nodiscard]] AlphaColor backColor() const noexcept { return backColor_; }
    void setBackColor(AlphaColor value) noexcept { backColor_ = value; }
    [[nodiscard]] AlphaColor underlineColor() const noexcept { return underlineColor_; }
    void setUnderlineColor(AlphaColor value) noexcept { underlineColor_ = value; }
    [[nodiscard]] AlphaColor strikeoutColor() const noexcept { return strikeoutColor_; }
    void setStrikeoutColor(AlphaColor value) noexcept { strikeoutColor_ = value; }

    /// Copies the properties named in `mask` from `source`.
    void copyProperties(const CharacterFormattingInfo& source, CharacterPropertiesMask mask);
    /// The properties whose values differ from `other`'s.
    [[nodiscard]] CharacterPropertiesMask differingProperties(const CharacterFormattingInfo& other) const;

    [[nodiscard]] bool operator==(const CharacterFormattingInfo& other) const noexcept;
    [[nodiscard]] size_t hash() const noexcept;

    /// The default item of a document's caches: "Calibri", 11 pt.
    [[nodiscard]] static CharacterFormattingInfo documentDefault();

private:
    static constexpr int kBoldBit = 9;
    static constexpr int kItalicBit = 10;
    static constexpr int kAllCapsBit = 11;
    static constexpr int kUnderlineWordsOnlyBit = 12;
    static constexpr int kStrikeoutWordsOnlyBit = 13;
    static constexpr int kHiddenBit = 14;
    static constexpr int kNoProofBit = 15;

    [[nodiscard]] bool bit(int index) const noexcept { return (packed_ >> index & 1u) != 0; }
    void setBit(int index, bool value) noexcept { packed_ = value ? packed_ | 1u << index : packed_ & ~(1u << index); }
    // Clears the field, then ORs in the value cut to the field's width, so an oversized value
    // cannot spill into neighbouring bits. For example, setField(5, 0x3, 2) clears bits 5 and 6
    // and then sets bit 6.
    void setField(int shift, uint32_t mask, uint32_t value) noexcept
    {
        packed_ = (packed_ & ~(mask << shift)) | (value & mask) << shift;
    }

    // Bits 0 to 4 hold the underline type, 5 to 6 strikeout, 7 to 8 script, 9 to 15 the flags and
    // 16 to 31 the double font size.
    uint32_t packed_ = 0;
    AlphaColor foreColor_ = kEmptyColor;
    // The back colour starts out transparent, while the other colours start as automatic.
    AlphaColor backColor_ = kTransparentColor;
    AlphaColor underlineColor_ = kEmptyColor;
    AlphaColor strikeoutColor_ = kEmptyColor;
    std::u16string fontName_;
    // setFontName is the only place that sets the name, and it recomputes this hash each time.
    size_t fontNameHash_ = 0; // case-insensitive hash of fontName_, kept with it
};

/// Character values together with the mask of those a layer sets: the cached unit that runs and
/// styles refer to by index.
class CharacterFormattingBase {
public:
    CharacterFormattingBase() = default;
    CharacterFormattingBase(CharacterFormattingInfo info, CharacterPropertiesMask mask) : info_(std::move(info)), mask_(mask) {}

    [[nodiscard]] const CharacterFormattingInfo& info() const noexcept { return info_; }
    [[nodiscard]] CharacterPropertiesMask mask() const noexcept { return mask_; }
    [[nodiscard]] bool uses(UsedCharacterFormattingOption option) const noexcept
    {
        return (mask_ & static_cast<CharacterPropertiesMask>(option)) != 0;
    }
    /// True when every bit of `mask` is set.
    [[nodiscard]] bool usesAll(CharacterPropertiesMask mask) const noexcept { return (mask_ & mask) == mask; }

    /// Each setter stores the value and marks the property as set.
    void setFontName(std::u16string value) { info_.setFontName(std::move(value)); use(O::UseFontName); }
    void setDoubleFontSize(int32_t value) { info_.setDoubleFontSize(value); use(O::UseDoubleFontSize); }
    void setFontBold(bool value) { info_.setFontBold(value); use(O::UseFontBold); }
    void setFontItalic(bool value) { info_.setFontItalic(value); use(O::UseFontItalic); }
    void setFontUnderlineType(UnderlineType value) { info_.setFontUnderlineType(value); use(O::UseFontUnderlineType); }
    void setFontStrikeoutType(StrikeoutType value) { info_.setFontStrikeoutType(value); use(O::UseFontStrikeoutType); }
    void setAllCaps(bool value) { info_.setAllCaps(value); use(O::UseAllCaps); }
    void setForeColor(AlphaColor value) { info_.setForeColor(value); use(O::UseForeColor); }
    void setBackColor(AlphaColor value) { info_.setBackColor(value); use(O::UseBackColor); }
    void setUnderlineColor(AlphaColor value) { info_.setUnderlineColor(value); use(O::UseUnderlineColor); }
    void setStrikeoutColor(AlphaColor value) { info_.setStrikeoutColor(value); use(O::UseStrikeoutColor); }
    void setUnderlineWordsOnly(bool value) { info_.setUnderlineWordsOnly(value); use(O::UseUnderlineWordsOnly); }
    void setStrikeoutWordsOnly(bool value) { info_.setStrikeoutWordsOnly(value); use(O::UseStrikeoutWordsOnly); }
    void setScript(CharacterFormattingScript value) { info_.setScript(value); use(O::UseScript); }
    void setHidden(bool value) { info_.setHidden(value); use(O::UseHidden); }
    void setNoProof(bool value) { info_.setNoProof(value); use(O::UseNoProof); }
    /// The setter of the property of `Option`, for code that walks the property table (which it
    /// must include: character_property_table.h).
    template <UsedCharacterFormattingOption Option, typename Value>
    void set(Value&& value)
    {
        // Stores the value through the static setter of the property's table row, then marks the
        // property like the named setters do.
        CharacterPropertyRowOf<Option>::Type::set(info_, std::forward<Value>(value));
        use(Option);
    }
    /// Clears the given bits; the values stay.
    void resetUse(CharacterPropertiesMask mask) noexcept { mask_ = static_cast<CharacterPropertiesMask>(mask_ & ~mask); }
    /// Takes the properties in `mask` from `source` and marks them as set.
    void setProperties(const CharacterFormattingInfo& source, CharacterPropertiesMask mask)
    {
        // The copied bits are added to the mask, and properties already marked stay marked.
        info_.copyProperties(source, mask);
        mask_ = static_cast<CharacterPropertiesMask>(mask_ | mask);
    }

    [[nodiscard]] bool operator==(const CharacterFormattingBase& other) const noexcept
    {
        return mask_ == other.mask_ && info_ == other.info_;
    }
    // Equal objects hash alike, because operator== requires both the mask and the values to match.
    [[nodiscard]] size_t hash() const noexcept { return info_.hash() ^ (static_cast<size_t>(mask_) << 32); }

private:
    using O = UsedCharacterFormattingOption;

    void use(UsedCharacterFormattingOption option) noexcept { mask_ |= static_cast<CharacterPropertiesMask>(option); }

    CharacterFormattingInfo info_;
    // A default-constructed layer sets nothing, even though its values hold the defaults.
    CharacterPropertiesMask mask_ = 0;
};

} // namespace velmo::model
