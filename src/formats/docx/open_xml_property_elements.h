#pragma once

// The child elements of "rPr", "pPr", "trPr" and "tcPr", one row each in schema order: the
// reader finds an element's row by its name, the writer walks the rows in order. Rows of a value
// kind name the model option whose value they carry; the few elements with rules of their own are
// custom rows that the reader and the writer handle by hand, each with its reason.

#include "formats/docx/open_xml_attributes.h"
#include "formats/docx/open_xml_values.h"
#include "formats/xml/xml_reader.h"
#include "model/formatting/character_property_table.h"
#include "model/formatting/paragraph_property_table.h"
#include "model/tables/table_cell_property_table.h"
#include "model/tables/table_row_property_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmo::formats {

/// More grid columns than any producer writes; beyond it spans and grids are cut.
inline constexpr int32_t kMaxGridColumns = 1000;

/// An on/off element such as "b": a missing "val" means on, an unreadable one leaves the property
/// as it was.
template <auto Option>
struct ToggleElement {
    static constexpr auto kOption = Option;
    std::string_view name;
    std::string_view alias = {}; // a spelling some producers write, read but never written
};

/// An on/off element of a table row or cell: a missing or unreadable "val" means on.
template <auto Option>
struct OnOffElement {
    static constexpr auto kOption = Option;
    std::string_view name;
};

/// An element whose "val" is a colour ("auto" for the automatic one).
template <auto Option>
struct ColorElement {
    static constexpr auto kOption = Option;
    std::string_view name;
};

/// An element whose "val" is an integer kept within [minimum, maximum].
template <auto Option>
struct IntegerElement {
    static constexpr auto kOption = Option;
    std::string_view name;
    std::optional<int32_t> absent; // the value without a readable "val"; none: the element is ignored
    int32_t minimum = 0;
    int32_t maximum = 0;
    bool ignoreBelowMinimum = false; // a value below the minimum is ignored rather than raised to it
};

/// An element whose "val" is one of the words of `Words`.
template <auto Option, const auto& Words>
struct WordElement {
    static constexpr auto kOption = Option;
    static constexpr const auto& kWords = Words;
    using Value = std::remove_cvref_t<decltype(Words[0].value)>;
    std::string_view name;
    std::string_view absent;      // the word an element without "val" stands for
    std::optional<Value> unknown; // the value of a word the table lacks; none: the element is ignored
    std::string_view fallback;    // written for a value the table lacks
};

/// A table width element ("w" and "type").
template <auto Option>
struct WidthElement {
    static constexpr auto kOption = Option;
    std::string_view name;
};

/// An element the reader and the writer handle by hand, told apart by `Id`.
template <auto Id>
struct CustomElement {
    static constexpr auto kId = Id;
    std::string_view name;
    std::string_view alias = {}; // another element read and written the same way
};

/// Superscript and subscript as "vertAlign" words.
inline constexpr std::array<ValueWord<model::CharacterFormattingScript>, 3> kScriptWords{{
    {model::CharacterFormattingScript::Normal, "baseline"},
    {model::CharacterFormattingScript::Subscript, "subscript"},
    {model::CharacterFormattingScript::Superscript, "superscript"},
}};

/// Paragraph alignment words and, after them, the other writers' words read as the nearest
/// alignment; wordOf takes the first entry of a value, so these are never written.
inline constexpr std::array<ValueWord<model::ParagraphAlignment>, 7> kParagraphAlignmentReadWords{{
    {model::ParagraphAlignment::Left, "left"},
    {model::ParagraphAlignment::Right, "right"},
    {model::ParagraphAlignment::Center, "center"},
    {model::ParagraphAlignment::Justify, "both"},
    {model::ParagraphAlignment::Left, "start"},
    {model::ParagraphAlignment::Right, "end"},
    {model::ParagraphAlignment::Justify, "distribute"},
}};

/// The "rPr" elements handled by hand.
enum class RunElementKind : uint8_t {
    Style,     // an id looked up among the character styles, and only where a style may be given
    Fonts,     // one of two attributes naming the font
    Strike,    // "strike" and "dstrike" share the strikeout type
    Underline, // the underline type, "words" (words only) and the underline colour in one element
    Highlight, // named colours, read into the background; the writer writes it as shading
    Shading,   // a clear fill, read only when nothing before it set the background
};

inline constexpr std::tuple kRunPropertyElements{
    CustomElement<RunElementKind::Style>{"rStyle"},
    CustomElement<RunElementKind::Fonts>{"rFonts"},
    ToggleElement<model::UsedCharacterFormattingOption::UseFontBold>{"b"},
    ToggleElement<model::UsedCharacterFormattingOption::UseFontItalic>{"i"},
    ToggleElement<model::UsedCharacterFormattingOption::UseAllCaps>{"caps"},
    CustomElement<RunElementKind::Strike>{"strike", "dstrike"},
    ToggleElement<model::UsedCharacterFormattingOption::UseNoProof>{"noProof"},
    ToggleElement<model::UsedCharacterFormattingOption::UseHidden>{"vanish"},
    ColorElement<model::UsedCharacterFormattingOption::UseForeColor>{"color"},
    // Half-points: up to 1638 pt; a size below one half-point is no size.
    IntegerElement<model::UsedCharacterFormattingOption::UseDoubleFontSize>{"sz", std::nullopt, 1, 3276, true},
    CustomElement<RunElementKind::Underline>{"u"},
    CustomElement<RunElementKind::Highlight>{"highlight"},
    CustomElement<RunElementKind::Shading>{"shd"},
    WordElement<model::UsedCharacterFormattingOption::UseScript, kScriptWords>{"vertAlign", "", std::nullopt, "baseline"},
};

/// The "pPr" elements handled by hand.
enum class ParagraphElementKind : uint8_t {
    Style,          // an id looked up among the paragraph styles
    Frame,          // "framePr": the frame's own attribute table
    Numbering,      // "numPr": a list reference, not a paragraph property
    Borders,        // "pBdr": four borders, each with aliases for its edge
    Shading,        // pattern, fill and colour give one background
    Tabs,           // a list of tab stops
    Spacing,        // before, after, their auto flags and the line spacing with its rule in one element
    Indents,        // left, right and first line or hanging in one element
    OutlineLevel,   // stored one above the file's number, 9 meaning none
    MarkFormatting, // "rPr": the paragraph mark's formatting, written by the caller after the body
    Section,        // "sectPr": the section the paragraph ends, written by the caller
};

inline constexpr std::tuple kParagraphPropertyElements{
    CustomElement<ParagraphElementKind::Style>{"pStyle"},
    ToggleElement<model::UsedParagraphFormattingOption::UseKeepWithNext>{"keepNext"},
    ToggleElement<model::UsedParagraphFormattingOption::UseKeepLinesTogether>{"keepLines"},
    ToggleElement<model::UsedParagraphFormattingOption::UsePageBreakBefore>{"pageBreakBefore"},
    CustomElement<ParagraphElementKind::Frame>{"framePr"},
    ToggleElement<model::UsedParagraphFormattingOption::UseWidowOrphanControl>{"widowControl"},
    CustomElement<ParagraphElementKind::Numbering>{"numPr"},
    ToggleElement<model::UsedParagraphFormattingOption::UseSuppressLineNumbers>{"suppressLineNumbers", "supressLineNumbers"},
    CustomElement<ParagraphElementKind::Borders>{"pBdr"},
    CustomElement<ParagraphElementKind::Shading>{"shd"},
    CustomElement<ParagraphElementKind::Tabs>{"tabs"},
    ToggleElement<model::UsedParagraphFormattingOption::UseSuppressHyphenation>{"suppressAutoHyphens"},
    CustomElement<ParagraphElementKind::Spacing>{"spacing"},
    CustomElement<ParagraphElementKind::Indents>{"ind"},
    ToggleElement<model::UsedParagraphFormattingOption::UseContextualSpacing>{"contextualSpacing"},
    WordElement<model::UsedParagraphFormattingOption::UseAlignment, kParagraphAlignmentReadWords>{"jc", "left", model::ParagraphAlignment::Left,
                                                                                                   "left"},
    CustomElement<ParagraphElementKind::OutlineLevel>{"outlineLvl"},
    CustomElement<ParagraphElementKind::MarkFormatting>{"rPr"},
    CustomElement<ParagraphElementKind::Section>{"sectPr"},
};

/// The "trPr" elements handled by hand.
enum class RowElementKind : uint8_t {
    Height, // a value and its rule in two attributes
};

inline constexpr std::tuple kRowPropertyElements{
    IntegerElement<model::TableRowPropertiesOptions::UseGridBefore>{"gridBefore", 0, 0, kMaxGridColumns},
    IntegerElement<model::TableRowPropertiesOptions::UseGridAfter>{"gridAfter", 0, 0, kMaxGridColumns},
    WidthElement<model::TableRowPropertiesOptions::UseWidthBefore>{"wBefore"},
    WidthElement<model::TableRowPropertiesOptions::UseWidthAfter>{"wAfter"},
    OnOffElement<model::TableRowPropertiesOptions::UseCantSplit>{"cantSplit"},
    CustomElement<RowElementKind::Height>{"trHeight"},
    OnOffElement<model::TableRowPropertiesOptions::UseHeader>{"tblHeader"},
    WidthElement<model::TableRowPropertiesOptions::UseCellSpacing>{"tblCellSpacing"},
    WordElement<model::TableRowPropertiesOptions::UseTableRowAlignment, kTableRowAlignmentWords>{"jc", "left", model::TableRowAlignment::Left,
                                                                                                 "left"},
};

/// The "tcPr" elements handled by hand.
enum class CellElementKind : uint8_t {
    Span,    // "gridSpan": not an option, every cell has a span
    Merge,   // "vMerge": not an option, every cell has a merging state
    Borders, // eight borders, an empty one not set
    Shading, // pattern, fill and colour give the background and the pattern; the first one counts
    Margins, // four widths in one element
};

inline constexpr std::tuple kCellPropertyElements{
    WidthElement<model::TableCellPropertiesOptions::UsePreferredWidth>{"tcW"},
    CustomElement<CellElementKind::Span>{"gridSpan"},
    CustomElement<CellElementKind::Merge>{"vMerge"},
    CustomElement<CellElementKind::Borders>{"tcBorders"},
    CustomElement<CellElementKind::Shading>{"shd"},
    OnOffElement<model::TableCellPropertiesOptions::UseNoWrap>{"noWrap"},
    CustomElement<CellElementKind::Margins>{"tcMar"},
    WordElement<model::TableCellPropertiesOptions::UseTextDirection, kTextDirectionWords>{
        "textDirection", "lrTb", model::TextDirection::LeftToRightTopToBottom, "lrTb"},
    OnOffElement<model::TableCellPropertiesOptions::UseFitText>{"tcFitText"},
    WordElement<model::TableCellPropertiesOptions::UseVerticalAlignment, kCellVerticalAlignmentWords>{
        "vAlign", "top", model::TableCellVerticalAlignment::Top, "top"},
    OnOffElement<model::TableCellPropertiesOptions::UseHideCellMark>{"hideMark"},
};

/// How element rows reach the value of their option in the record that holds it: one
/// specialisation per option type.
template <typename OptionType>
struct PropertyRecord;

/// Character and paragraph formatting: the value lives in the record's info, and setting it
/// through the record marks it as set.
template <typename Formatting, template <auto> typename RowOf>
struct FormattingPropertyRecord {
    using Record = Formatting;
    template <auto Option>
    [[nodiscard]] static decltype(auto) get(const Record& record) noexcept
    {
        return RowOf<Option>::get(record.info());
    }
    template <auto Option, typename Value>
    static void set(Record& record, Value&& value)
    {
        record.template set<Option>(std::forward<Value>(value));
    }
};

/// Table rows and cells: the value is a member of the record, and use() marks it as set.
template <typename Info, template <auto> typename RowOf>
struct TablePropertyRecord {
    using Record = Info;
    template <auto Option>
    [[nodiscard]] static decltype(auto) get(const Record& record) noexcept
    {
        return RowOf<Option>::get(record);
    }
    template <auto Option, typename Value>
    static void set(Record& record, Value&& value)
    {
        RowOf<Option>::set(record, std::forward<Value>(value));
        record.use(Option);
    }
};

template <>
struct PropertyRecord<model::UsedCharacterFormattingOption>
    : FormattingPropertyRecord<model::CharacterFormattingBase, model::CharacterPropertyRow> {};
template <>
struct PropertyRecord<model::UsedParagraphFormattingOption>
    : FormattingPropertyRecord<model::ParagraphFormattingBase, model::ParagraphPropertyRow> {};
template <>
struct PropertyRecord<model::TableRowPropertiesOptions> : TablePropertyRecord<model::TableRowPropertiesInfo, model::TableRowPropertyRow> {};
template <>
struct PropertyRecord<model::TableCellPropertiesOptions>
    : TablePropertyRecord<model::TableCellPropertiesInfo, model::TableCellPropertyRow> {};

template <typename Row>
inline constexpr bool kIsCustomElement = false;
template <auto Id>
inline constexpr bool kIsCustomElement<CustomElement<Id>> = true;

/// A table width as "w" (or `valueName`) and "type" give it; a percentage may end in "%".
[[nodiscard]] model::WidthUnitInfo readWidth(const OpenXmlAttributes& attributes, const XmlReader& reader, std::string_view valueName = "w");

/// Reads the element the reader is on when a row of `rows` names it, and returns false, reading
/// nothing, when none does. A custom row goes to `onCustom(id)`, which must leave the reader on
/// the element's end tag as every other row does.
template <typename Rows, typename Record, typename OnCustom>
bool readPropertyElement(const Rows& rows, XmlReader& reader, const OpenXmlAttributes& attributes, Record& record, OnCustom&& onCustom)
{
    const std::string_view name = reader.localName();
    bool found = false;
    model::forEachPropertyRow(rows, [&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if (found)
            return;
        if constexpr (kIsCustomElement<Row>) {
            if (name != row.name && (row.alias.empty() || name != row.alias))
                return;
            found = true;
            onCustom(Row::kId);
            return;
        } else {
            if (name != row.name) {
                if constexpr (requires { row.alias; }) {
                    if (row.alias.empty() || name != row.alias)
                        return;
                } else {
                    return;
                }
            }
            found = true;
            using Access = PropertyRecord<std::remove_const_t<decltype(Row::kOption)>>;
            const auto set = [&record](auto&& value) { Access::template set<Row::kOption>(record, std::forward<decltype(value)>(value)); };
            if constexpr (std::is_same_v<Row, ToggleElement<Row::kOption>>) {
                if (const std::optional<bool> value = attributes.toggle(reader))
                    set(*value);
            } else if constexpr (std::is_same_v<Row, OnOffElement<Row::kOption>>) {
                set(attributes.onOff(reader, "val", true));
            } else if constexpr (std::is_same_v<Row, ColorElement<Row::kOption>>) {
                if (const std::optional<model::AlphaColor> color = attributes.color(reader, "val"))
                    set(*color);
            } else if constexpr (std::is_same_v<Row, IntegerElement<Row::kOption>>) {
                std::optional<int32_t> value = attributes.integer(reader, "val");
                if (!value)
                    value = row.absent;
                if (value && !(row.ignoreBelowMinimum && *value < row.minimum))
                    set(std::clamp(*value, row.minimum, row.maximum));
            } else if constexpr (std::is_same_v<Row, WidthElement<Row::kOption>>) {
                set(readWidth(attributes, reader));
            } else {
                const std::string_view word = trimBlanks(OpenXmlAttributes::text(reader, "val").value_or(row.absent));
                std::optional<typename Row::Value> value = valueOf(Row::kWords, word);
                if (!value)
                    value = row.unknown;
                if (value)
                    set(*value);
            }
            reader.skipSubtree();
        }
    });
    return found;
}

} // namespace velmo::formats
