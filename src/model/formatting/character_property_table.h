#pragma once

#include "core/case_insensitive.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/property_row.h"

#include <functional>
#include <string>
#include <tuple>

namespace velmo::model {

/// The character properties, one row each, in the order the dump shows them. The rows drive
/// copying, comparing, change actions and the dump; a new property is a row here, a bit in
/// UsedCharacterFormattingOption and its value in CharacterFormattingInfo.
struct CharacterPropertyTable {
    using Info = CharacterFormattingInfo;
    using O = UsedCharacterFormattingOption;
    using A = DocumentModelChangeActions;
    using Dump = PropertyDumpKind;

    /// Font names are one name whatever their letter case.
    struct EqualIgnoringCase {
        [[nodiscard]] bool operator()(const std::u16string& a, const std::u16string& b) const noexcept
        {
            return core::equalsIgnoreCase(a, b);
        }
    };

    template <O Option, auto Getter, auto Setter, typename Equal = std::equal_to<>>
    using Row = PropertyRow<Option, AccessorField<Getter, Setter, Equal>>;

    /// A change that moves text needs lines laid out again; a colour only needs drawing.
    static constexpr A kLayout = A::Redraw | A::ResetPrimaryLayout | A::ResetSecondaryLayout | A::ResetSelectionLayout |
                                 A::ResetCaretInputPositionFormatting;
    static constexpr A kRedraw = A::Redraw | A::ResetCaretInputPositionFormatting;
    /// Decorations drawn apart from the glyphs (underline colour, strikeout over words only).
    static constexpr A kDecoration = A::Redraw | A::ResetSecondaryLayout | A::ResetCaretInputPositionFormatting;

    static constexpr std::tuple kRows{
        Row<O::UseFontName, &Info::fontName, &Info::setFontName, EqualIgnoringCase>{"font", Dump::Text, kLayout | A::SplitRunByCharset},
        Row<O::UseDoubleFontSize, &Info::doubleFontSize, &Info::setDoubleFontSize>{"size", Dump::Number, kLayout},
        Row<O::UseFontBold, &Info::fontBold, &Info::setFontBold>{"bold", Dump::Flag, kLayout},
        Row<O::UseFontItalic, &Info::fontItalic, &Info::setFontItalic>{"italic", Dump::Flag, kLayout},
        Row<O::UseAllCaps, &Info::allCaps, &Info::setAllCaps>{"allcaps", Dump::Flag, kLayout},
        // Hidden text and text kept from proofing change what a selection may cover.
        Row<O::UseHidden, &Info::hidden, &Info::setHidden>{"hidden", Dump::Flag, kLayout | A::ValidateSelectionInterval},
        Row<O::UseNoProof, &Info::noProof, &Info::setNoProof>{"noproof", Dump::Flag,
                                                                kLayout | A::ResetUncheckedIntervals | A::ValidateSelectionInterval},
        Row<O::UseUnderlineWordsOnly, &Info::underlineWordsOnly, &Info::setUnderlineWordsOnly>{"underline-words", Dump::Flag, kRedraw},
        Row<O::UseStrikeoutWordsOnly, &Info::strikeoutWordsOnly, &Info::setStrikeoutWordsOnly>{"strikeout-words", Dump::Flag, kDecoration},
        Row<O::UseFontUnderlineType, &Info::fontUnderlineType, &Info::setFontUnderlineType>{"underline", Dump::ChangedNumber, kLayout},
        Row<O::UseFontStrikeoutType, &Info::fontStrikeoutType, &Info::setFontStrikeoutType>{"strikeout", Dump::ChangedNumber, kLayout},
        Row<O::UseScript, &Info::script, &Info::setScript>{"script", Dump::ChangedNumber, kLayout},
        Row<O::UseForeColor, &Info::foreColor, &Info::setForeColor>{"color", Dump::ChangedColor, kRedraw},
        Row<O::UseBackColor, &Info::backColor, &Info::setBackColor>{"back", Dump::ChangedColor, kRedraw},
        Row<O::UseUnderlineColor, &Info::underlineColor, &Info::setUnderlineColor>{"underline-color", Dump::ChangedColor, kDecoration},
        Row<O::UseStrikeoutColor, &Info::strikeoutColor, &Info::setStrikeoutColor>{"strikeout-color", Dump::ChangedColor, kRedraw},
    };
};

template <UsedCharacterFormattingOption Option>
struct CharacterPropertyRowOf : PropertyRowOf<Option, decltype(CharacterPropertyTable::kRows)> {};

/// The row type of one character property.
template <UsedCharacterFormattingOption Option>
using CharacterPropertyRow = typename CharacterPropertyRowOf<Option>::Type;

} // namespace velmo::model
