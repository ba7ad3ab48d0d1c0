#pragma once

#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/property_row.h"

#include <tuple>

namespace velmo::model {

/// The paragraph properties, one row each; those the dump shows by name come in its order. The
/// rows drive copying, comparing, change actions and the dump; a new property is a row here, a bit
/// in UsedParagraphFormattingOption and its value in ParagraphFormattingInfo. Copies move packed
/// bits and checked values as they are, as fast as a hand-written copy: layout merges layers of
/// paragraph formatting all the time.
struct ParagraphPropertyTable {
    using Info = ParagraphFormattingInfo;
    using O = UsedParagraphFormattingOption;
    using A = DocumentModelChangeActions;
    using Dump = PropertyDumpKind;

    template <auto Getter, auto Setter>
    using Field = AccessorField<Getter, Setter>;
    template <O Option, auto Getter, auto Setter>
    using Row = PropertyRow<Option, Field<Getter, Setter>>;
    template <O Option, auto Getter, auto Setter, auto Member>
    using CheckedRow = PropertyRow<Option, CheckedField<Getter, Setter, Member>>;
    template <auto Getter, auto Setter, auto Bits>
    using Packed = PackedField<Getter, Setter, &Info::packed_, Bits>;
    template <O Option, auto Getter, auto Setter, auto Bits>
    using PackedRow = PropertyRow<Option, Packed<Getter, Setter, Bits>>;

    static constexpr A kLayout = A::Redraw | A::ResetPrimaryLayout | A::ResetSecondaryLayout | A::ResetSelectionLayout;
    /// Indents move the ruler's markers at once; the other properties reset the ruler.
    static constexpr A kRuler = kLayout | A::ResetRuler;
    static constexpr A kIndent = kLayout | A::ForceResetHorizontalRuler;

    // The dump writes alignment, spacing, line spacing and indents by hand: their values read
    // together ("spacing=before/after"). It leaves out auto spacing and borders.
    static constexpr std::tuple kRows{
        PackedRow<O::UseAlignment, &Info::alignment, &Info::setAlignment, Info::kAlignmentBits>{nullptr, Dump::None, kRuler},
        Row<O::UseLeftIndent, &Info::leftIndent, &Info::setLeftIndent>{nullptr, Dump::None, kIndent},
        Row<O::UseRightIndent, &Info::rightIndent, &Info::setRightIndent>{nullptr, Dump::None, kIndent},
        CheckedRow<O::UseSpacingBefore, &Info::spacingBefore, &Info::setSpacingBefore, &Info::spacingBefore_>{nullptr, Dump::None, kRuler},
        CheckedRow<O::UseSpacingAfter, &Info::spacingAfter, &Info::setSpacingAfter, &Info::spacingAfter_>{nullptr, Dump::None, kRuler},
        PropertyRow<O::UseLineSpacing, Packed<&Info::lineSpacingType, &Info::setLineSpacingType, Info::kLineSpacingTypeBits>,
                    CheckedField<&Info::lineSpacing, &Info::setLineSpacing, &Info::lineSpacing_>>{nullptr, Dump::None, kRuler},
        PropertyRow<O::UseFirstLineIndent,
                    Packed<&Info::firstLineIndentType, &Info::setFirstLineIndentType, Info::kFirstLineIndentTypeBits>,
                    CheckedField<&Info::firstLineIndent, &Info::setFirstLineIndent, &Info::firstLineIndent_>>{nullptr, Dump::None, kIndent},
        PackedRow<O::UseBeforeAutoSpacing, &Info::beforeAutoSpacing, &Info::setBeforeAutoSpacing, Info::kBeforeAutoSpacingBit>{
            nullptr, Dump::None, kRuler},
        PackedRow<O::UseAfterAutoSpacing, &Info::afterAutoSpacing, &Info::setAfterAutoSpacing, Info::kAfterAutoSpacingBit>{
            nullptr, Dump::None, kRuler},
        PackedRow<O::UseOutlineLevel, &Info::outlineLevel, &Info::setOutlineLevel, Info::kOutlineLevelBits>{
            "outline", Dump::ChangedNumber, kRuler},
        PackedRow<O::UseKeepWithNext, &Info::keepWithNext, &Info::setKeepWithNext, Info::kKeepWithNextBit>{
            "keep-with-next", Dump::Flag, kRuler},
        PackedRow<O::UseKeepLinesTogether, &Info::keepLinesTogether, &Info::setKeepLinesTogether, Info::kKeepLinesTogetherBit>{
            "keep-lines", Dump::Flag, kRuler},
        // A page break moves every later page, not only this paragraph's lines.
        PackedRow<O::UsePageBreakBefore, &Info::pageBreakBefore, &Info::setPageBreakBefore, Info::kPageBreakBeforeBit>{
            "page-break-before", Dump::Flag,
            A::Redraw | A::ResetAllPrimaryLayout | A::ResetSecondaryLayout | A::ResetSelectionLayout | A::ResetRuler},
        PackedRow<O::UseWidowOrphanControl, &Info::widowOrphanControl, &Info::setWidowOrphanControl, Info::kWidowOrphanControlBit>{
            "no-widow-control", Dump::ClearedFlag, kRuler},
        PackedRow<O::UseContextualSpacing, &Info::contextualSpacing, &Info::setContextualSpacing, Info::kContextualSpacingBit>{
            "contextual-spacing", Dump::Flag, kRuler},
        PackedRow<O::UseSuppressHyphenation, &Info::suppressHyphenation, &Info::setSuppressHyphenation, Info::kSuppressHyphenationBit>{
            "no-hyphenation", Dump::Flag, kRuler},
        PackedRow<O::UseSuppressLineNumbers, &Info::suppressLineNumbers, &Info::setSuppressLineNumbers, Info::kSuppressLineNumbersBit>{
            "no-line-numbers", Dump::Flag, kRuler},
        Row<O::UseBackColor, &Info::backColor, &Info::setBackColor>{"back", Dump::ChangedColor, kRuler},
        Row<O::UseLeftBorder, &Info::leftBorder, &Info::setLeftBorder>{nullptr, Dump::None, kRuler},
        Row<O::UseRightBorder, &Info::rightBorder, &Info::setRightBorder>{nullptr, Dump::None, kRuler},
        Row<O::UseTopBorder, &Info::topBorder, &Info::setTopBorder>{nullptr, Dump::None, kRuler},
        Row<O::UseBottomBorder, &Info::bottomBorder, &Info::setBottomBorder>{nullptr, Dump::None, kRuler},
    };
};

template <UsedParagraphFormattingOption Option>
struct ParagraphPropertyRowOf : PropertyRowOf<Option, decltype(ParagraphPropertyTable::kRows)> {};

/// The row type of one paragraph property.
template <UsedParagraphFormattingOption Option>
using ParagraphPropertyRow = typename ParagraphPropertyRowOf<Option>::Type;

} // namespace velmo::model
