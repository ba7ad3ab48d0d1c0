/*
 * Holds a paragraph's formatting values and the layering built on them. ParagraphFormattingInfo
 * stores the values, packing the small enumerations and flags into one 32-bit word and keeping
 * lengths, line spacing, colour and borders as separate fields. ParagraphFormattingBase pairs
 * those values with a mask of UsedParagraphFormattingOption bits that says which of them a layer
 * sets. MergedParagraphProperties folds layers, highest priority first, into effective values.
 * Per-property copying and comparison run through the paragraph property table, which is only
 * declared here, so code that calls the templated set must include that table.
 */
#pragma once

#include "model/formatting/alpha_color.h"
#include "model/formatting/border_info.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace velmo::model {

// Stored in a 2-bit field of packed_; the four values 0..3 fill it.
enum class ParagraphAlignment : uint8_t { Left, Right, Center, Justify };
/// For Multiple the line spacing is a number of lines; for Exactly and AtLeast a length.
enum class ParagraphLineSpacing : uint8_t { Single, Sesquialteral, Double, Multiple, Exactly, AtLeast };
// Stored in a 2-bit field of packed_; only 0..2 are used.
enum class ParagraphFirstLineIndent : uint8_t { None, Indented, Hanging };

/// One bit per paragraph property: which properties a formatting layer sets. UseLineSpacing
/// covers type and value, UseFirstLineIndent covers type and amount.
enum class UsedParagraphFormattingOption : uint32_t {
    // The options take bits 0..21, all of which kParagraphPropertiesMaskAll sets; an added option
    // needs that constant raised too.
    UseAlignment = 1u << 0,
    UseLeftIndent = 1u << 1,
    UseRightIndent = 1u << 2,
    UseSpacingBefore = 1u << 3,
    UseSpacingAfter = 1u << 4,
    UseLineSpacing = 1u << 5,
    UseFirstLineIndent = 1u << 6,
    UseSuppressHyphenation = 1u << 7,
    UseSuppressLineNumbers = 1u << 8,
    UseContextualSpacing = 1u << 9,
    UsePageBreakBefore = 1u << 10,
    UseBeforeAutoSpacing = 1u << 11,
    UseAfterAutoSpacing = 1u << 12,
    UseKeepWithNext = 1u << 13,
    UseKeepLinesTogether = 1u << 14,
    UseWidowOrphanControl = 1u << 15,
    UseOutlineLevel = 1u << 16,
    UseBackColor = 1u << 17,
    UseLeftBorder = 1u << 18,
    UseRightBorder = 1u << 19,
    UseTopBorder = 1u << 20,
    UseBottomBorder = 1u << 21,
};

/// A set of UsedParagraphFormattingOption bits.
using ParagraphPropertiesMask = uint32_t;
// Bits 0 through 21, one per option; the document cache marks its default paragraph layer with it
// so that every property counts as set.
inline constexpr ParagraphPropertiesMask kParagraphPropertiesMaskAll = 0x3FFFFF;

// Combines two options into a plain mask, e.g. UseLeftIndent | UseRightIndent gives 0x6.
[[nodiscard]] constexpr ParagraphPropertiesMask operator|(UsedParagraphFormattingOption a, UsedParagraphFormattingOption b) noexcept
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}

/// The table row of a paragraph property; paragraph_property_table.h defines it.
template <UsedParagraphFormattingOption Option>
struct ParagraphPropertyRowOf;

/// The values of every paragraph property. Lengths in twips.
class ParagraphFormattingInfo {
public:
    // The small values live in packed_ and are read and written through field and setField with
    // the PackedBits constants below.
    [[nodiscard]] ParagraphAlignment alignment() const noexcept { return static_cast<ParagraphAlignment>(field(kAlignmentBits)); }
    void setAlignment(ParagraphAlignment value) noexcept { setField(kAlignmentBits, static_cast<uint32_t>(value)); }
    // The indents have no range check and may be negative, unlike the spacings and the first-line
    // indent.
    [[nodiscard]] int32_t leftIndent() const noexcept { return leftIndent_; }
    void setLeftIndent(int32_t value) noexcept { leftIndent_ = value; }
    [[nodiscard]] int32_t rightIndent() const noexcept { return rightIndent_; }
    void setRightIndent(int32_t value) noexcept { rightIndent_ = value; }
    [[nodiscard]] int32_t spacingBefore() const noexcept { return spacingBefore_; }
    /// Throws the invalid-value error naming "SpacingBefore" for a negative value.
    void setSpacingBefore(int32_t value);
    [[nodiscard]] int32_t spacingAfter() const noexcept { return spacingAfter_; }
    // Throws the invalid-value error for a negative value, as setSpacingBefore does.
    void setSpacingAfter(int32_t value);
    [[nodiscard]] ParagraphLineSpacing lineSpacingType() const noexcept
    {
        return static_cast<ParagraphLineSpacing>(field(kLineSpacingTypeBits));
    }
    // Stored in bits 0-2 of packed_.
    void setLineSpacingType(ParagraphLineSpacing value) noexcept { setField(kLineSpacingTypeBits, static_cast<uint32_t>(value)); }
    [[nodiscard]] float lineSpacing() const noexcept { return lineSpacing_; }
    // Throws for a negative value and for NaN; there is no upper bound.
    void setLineSpacing(float value);
    [[nodiscard]] ParagraphFirstLineIndent firstLineIndentType() const noexcept
    {
        return static_cast<ParagraphFirstLineIndent>(field(kFirstLineIndentTypeBits));
    }
    void setFirstLineIndentType(ParagraphFirstLineIndent value) noexcept
    {
        setField(kFirstLineIndentTypeBits, static_cast<uint32_t>(value));
    }
    [[nodiscard]] int32_t firstLineIndent() const noexcept { return firstLineIndent_; }
    // Throws for a negative value; whether the indent hangs is given by firstLineIndentType, not
    // by the sign.
    void setFirstLineIndent(int32_t value);
    [[nodiscard]] int32_t outlineLevel() const noexcept { return static_cast<int32_t>(field(kOutlineLevelBits)); }
    // Accepts 0..9 and throws for any other value; stored in a 4-bit field.
    void setOutlineLevel(int32_t value);
    // Each flag is one bit of packed_, read as non-zero and written as 0 or 1.
    [[nodiscard]] bool suppressHyphenation() const noexcept { return field(kSuppressHyphenationBit) != 0; }
    void setSuppressHyphenation(bool value) noexcept { setField(kSuppressHyphenationBit, value ? 1u : 0u); }
    [[nodiscard]] bool suppressLineNumbers() const noexcept { return field(kSuppressLineNumbersBit) != 0; }
    void setSuppressLineNumbers(bool value) noexcept { setField(kSuppressLineNumbersBit, value ? 1u : 0u); }
    [[nodiscard]] bool contextualSpacing() const noexcept { return field(kContextualSpacingBit) != 0; }
    void setContextualSpacing(bool value) noexcept { setField(kContextualSpacingBit, value ? 1u : 0u); }
    [[nodiscard]] bool pageBreakBefore() const noexcept { return field(kPageBreakBeforeBit) != 0; }
    void setPageBreakBefore(bool value) noexcept { setField(kPageBreakBeforeBit, value ? 1u : 0u); }
    [[nodiscard]] bool beforeAutoSpacing() const noexcept { return field(kBeforeAutoSpacingBit) != 0; }
    void setBeforeAutoSpacing(bool value) noexcept { setField(kBeforeAutoSpacingBit, value ? 1u : 0u); }
    [[nodiscard]] bool afterAutoSpacing() const noexcept { return field(kAfterAutoSpacingBit) != 0; }
    void setAfterAutoSpacing(bool value) noexcept { setField(kAfterAutoSpacingBit, value ? 1u : 0u); }
    [[nodiscard]] bool keepWithNext() const noexcept { return field(kKeepWithNextBit) != 0; }
    void setKeepWithNext(bool value) noexcept { setField(kKeepWithNextBit, value ? 1u : 0u); }
    [[nodiscard]] bool keepLinesTogether() const noexcept { return field(kKeepLinesTogetherBit) != 0; }
    void setKeepLinesTogether(bool value) noexcept { setField(kKeepLinesTogetherBit, value ? 1u : 0u); }
    [[nodiscard]] bool widowOrphanControl() const noexcept { return field(kWidowOrphanControlBit) != 0; }
    void setWidowOrphanControl(bool value) noexcept { setField(kWidowOrphanControlBit, value ? 1u : 0u); }
    [[nodiscard]] AlphaColor backColor() const noexcept { return backColor_; }
    void setBackColor(AlphaColor value) noexcept { backColor_ = value; }
    [[nodiscard]] const BorderInfo& leftBorder() const noexcept { return leftBorder_; }
    void setLeftBorder(const BorderInfo& value) noexcept { leftBorder_ = value; }
    [[nodiscard]] const BorderInfo& rightBorder() const noexcept { return rightBorder_; }
    void setRightBorder(const BorderInfo& value) noexcept { rightBorder_ = value; }
    [[nodiscard]] const BorderInfo& topBorder() const noexcept { return topBorder_; }
    void setTopBorder(const BorderInfo& value) noexcept { topBorder_ = value; }
    [[nodiscard]] const BorderInfo& bottomBorder() const noexcept { return bottomBorder_; }
    void setBottomBorder(const BorderInfo& value) noexcept { bottomBorder_ = value; }

    /// Copies the properties named in `mask` from `source`; the source's values were checked
    /// when they were set, so no setter throws.
    void copyProperties(const ParagraphFormattingInfo& source, ParagraphPropertiesMask mask) noexcept;
    /// The properties whose values differ from `other`'s.
    [[nodiscard]] ParagraphPropertiesMask differingProperties(const ParagraphFormattingInfo& other) const noexcept;

    // Compares every field, packed_ as one word, so two records are equal only when all their
    // properties match.
    [[nodiscard]] bool operator==(const ParagraphFormattingInfo& other) const noexcept;
    // Mixes every field that operator== compares.
    [[nodiscard]] size_t hash() const noexcept;

    /// The document default: 10 pt after, 1.15 lines, widow and orphan control.
    [[nodiscard]] static ParagraphFormattingInfo documentDefault();

private:
    // The table copies values as they are: they were checked when they were set.
    friend struct ParagraphPropertyTable;

    /// Where a small value sits in packed_.
    struct PackedBits {
        // Position of the field's lowest bit in packed_.
        int shift;
        // The field's width as an unshifted mask, e.g. 0x3 for two bits.
        uint32_t mask;
    };
    // Layout of packed_: bits 0-2 line spacing type, 3-4 first-line indent type, 5-6 alignment,
    // 7-10 outline level, 11-19 one flag each, 20-31 unused. Fields must not overlap, or one
    // setter would change another property.
    static constexpr PackedBits kLineSpacingTypeBits{0, 0x7};
    static constexpr PackedBits kFirstLineIndentTypeBits{3, 0x3};
    static constexpr PackedBits kAlignmentBits{5, 0x3};
    static constexpr PackedBits kOutlineLevelBits{7, 0xF};
    static constexpr PackedBits kSuppressHyphenationBit{11, 1};
    static constexpr PackedBits kSuppressLineNumbersBit{12, 1};
    static constexpr PackedBits kContextualSpacingBit{13, 1};
    static constexpr PackedBits kPageBreakBeforeBit{14, 1};
    static constexpr PackedBits kBeforeAutoSpacingBit{15, 1};
    static constexpr PackedBits kAfterAutoSpacingBit{16, 1};
    static constexpr PackedBits kKeepWithNextBit{17, 1};
    static constexpr PackedBits kKeepLinesTogetherBit{18, 1};
    static constexpr PackedBits kWidowOrphanControlBit{19, 1};

    // Shifts the field down, then masks it; e.g. with packed_ 0x1A3 and kAlignmentBits {5, 0x3},
    // 0x1A3 >> 5 is 0xD, and 0xD & 0x3 gives 1 (Right).
    [[nodiscard]] uint32_t field(PackedBits bits) const noexcept { return packed_ >> bits.shift & bits.mask; }
    // Clears the field's bits, then ORs in the value cut to the field width, so an oversized value
    // cannot spill into its neighbours; e.g. value 5 with kAlignmentBits stores 1.
    void setField(PackedBits bits, uint32_t value) noexcept
    {
        packed_ = (packed_ & ~(bits.mask << bits.shift)) | (value & bits.mask) << bits.shift;
    }

    // 0 means Single line spacing, no first-line indent, Left alignment, outline level 0 and every
    // flag off.
    uint32_t packed_ = 0;
    int32_t leftIndent_ = 0;
    int32_t rightIndent_ = 0;
    int32_t spacingBefore_ = 0;
    int32_t spacingAfter_ = 0;
    int32_t firstLineIndent_ = 0;
    float lineSpacing_ = 0.0f;
    AlphaColor backColor_ = kEmptyColor;
    BorderInfo leftBorder_;
    BorderInfo rightBorder_;
    BorderInfo topBorder_;
    BorderInfo bottomBorder_;
};

/// Paragraph values together with the mask of those a layer sets.
class ParagraphFormattingBase {
public:
    // Default values with an empty mask, so this layer sets nothing.
    ParagraphFormattingBase() = default;
    // The document cache builds its seed items with this: mask 0 for the empty item and
    // kParagraphPropertiesMaskAll for the defaults.
    ParagraphFormattingBase(ParagraphFormattingInfo info, ParagraphPropertiesMask mask) : info_(info), mask_(mask) {}

    [[nodiscard]] const ParagraphFormattingInfo& info() const noexcept { return info_; }
    [[nodiscard]] ParagraphPropertiesMask mask() const noexcept { return mask_; }
    // True when the option's bit is in the mask; with a mask of 0 no option is used.
    [[nodiscard]] bool uses(UsedParagraphFormattingOption option) const noexcept
    {
        return (mask_ & static_cast<uint32_t>(option)) != 0;
    }
    // True when every bit of mask is set; an empty mask always passes.
    [[nodiscard]] bool usesAll(ParagraphPropertiesMask mask) const noexcept { return (mask_ & mask) == mask; }

    /// Gives access to the values for one change; `option` is marked as set afterwards.
    template <typename Change>
    void set(UsedParagraphFormattingOption option, Change change)
    {
        // The change runs first, so if a checked setter inside it throws, the option is not
        // marked; any earlier steps of the change have already altered info_.
        change(info_);
        mask_ |= static_cast<uint32_t>(option);
    }
    /// Stores the one value of the property of `Option` and marks it set, for code that walks the
    /// property table (which it must include: paragraph_property_table.h).
    template <UsedParagraphFormattingOption Option, typename Value>
    void set(Value&& value)
    {
        // The row for Option is chosen at compile time; if its setter throws, the next line does
        // not run and the option stays unmarked.
        ParagraphPropertyRowOf<Option>::Type::set(info_, std::forward<Value>(value));
        mask_ |= static_cast<uint32_t>(Option);
    }
    // Clears the bits without touching the values, so a lower layer that sets those properties
    // wins when merged; the old values stay in info_ and still count in operator==.
    void resetUse(ParagraphPropertiesMask mask) noexcept { mask_ &= ~mask; }
    /// Takes the properties in `mask` from `source` and marks them as set.
    void setProperties(const ParagraphFormattingInfo& source, ParagraphPropertiesMask mask) noexcept
    {
        // The copy and the marking run together; copyProperties is noexcept, so neither can happen
        // without the other.
        info_.copyProperties(source, mask);
        mask_ |= mask;
    }

    [[nodiscard]] bool operator==(const ParagraphFormattingBase& other) const noexcept
    {
        // All values count, even those of properties the mask does not set.
        return mask_ == other.mask_ && info_ == other.info_;
    }
    [[nodiscard]] size_t hash() const noexcept { return info_.hash() ^ (static_cast<size_t>(mask_) << 32); }

private:
    ParagraphFormattingInfo info_;
    ParagraphPropertiesMask mask_ = 0;
};

/// Accumulates paragraph layers: a property comes from the first layer that sets it.
class MergedParagraphProperties {
public:
    // Starts from all of the top layer's values, including those its mask leaves unset; only mask_
    // tells which are decided.
    explicit MergedParagraphProperties(const ParagraphFormattingBase& topLayer) : info_(topLayer.info()), mask_(topLayer.mask()) {}
    void merge(const ParagraphFormattingBase& lowerLayer) noexcept
    {
        // Copies only properties the lower layer sets and no higher layer has set; e.g. mask_ 0x1
        // and a lower mask of 0x3 copy just 0x2 (left indent).
        info_.copyProperties(lowerLayer.info(), lowerLayer.mask() & ~mask_);
        // Adding the lower mask keeps any still lower layer from overriding what this one
        // supplied.
        mask_ |= lowerLayer.mask();
    }
    [[nodiscard]] const ParagraphFormattingInfo& info() const noexcept { return info_; }
    [[nodiscard]] ParagraphPropertiesMask mask() const noexcept { return mask_; }

private:
    ParagraphFormattingInfo info_;
    ParagraphPropertiesMask mask_;
};

} // namespace velmo::model
