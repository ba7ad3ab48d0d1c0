// The property tables of characters, paragraphs, table rows and table cells: each option bit has
// one row, dump names are unique, and each row copies and compares its own value.
#include "model/formatting/property_row.h"

#include "model/formatting/character_property_table.h"
#include "model/formatting/paragraph_property_table.h"
#include "model/styles/character_properties.h"
#include "model/tables/table_cell_property_table.h"
#include "model/tables/table_row_property_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace velmo::model {
namespace {

/// What a walk over one table finds.
struct TableFacts {
    uint64_t bits = 0;
    bool eachRowHasItsOwnBit = true;
    bool namesMatchDumpKinds = true;
    std::vector<std::string> dumpNames;
};

template <typename Rows>
TableFacts walk(const Rows& rows)
{
    TableFacts facts;
    forEachPropertyRow(rows, [&facts](const auto& row) {
        const auto bits = static_cast<uint64_t>(std::remove_cvref_t<decltype(row)>::kBits);
        if (std::popcount(bits) != 1 || (facts.bits & bits) != 0)
            facts.eachRowHasItsOwnBit = false;
        facts.bits |= bits;
        if ((row.dumpName != nullptr) != (row.dumpKind != PropertyDumpKind::None))
            facts.namesMatchDumpKinds = false;
        if (row.dumpName != nullptr)
            facts.dumpNames.emplace_back(row.dumpName);
    });
    return facts;
}

template <typename... Options>
constexpr uint64_t bitsOf(Options... options)
{
    return (static_cast<uint64_t>(options) | ...);
}

TEST(PropertyTablesTest, EveryOptionBitHasOneRowAndDumpNamesAreUnique)
{
    using Row = TableRowPropertiesOptions;
    using Cell = TableCellPropertiesOptions;
    const struct Case {
        const char* name;
        TableFacts facts;
        uint64_t allBits;
    } cases[] = {
        {"character", walk(CharacterPropertyTable::kRows), kCharacterPropertiesMaskAll},
        {"paragraph", walk(ParagraphPropertyTable::kRows), kParagraphPropertiesMaskAll},
        {"table row", walk(TableRowPropertyTable::kRows),
         bitsOf(Row::UseHeight, Row::UseWidthBefore, Row::UseWidthAfter, Row::UseCellSpacing, Row::UseCantSplit, Row::UseHideCellMark,
                Row::UseHeader, Row::UseGridBefore, Row::UseGridAfter, Row::UseTableRowAlignment)},
        {"table cell", walk(TableCellPropertyTable::kRows),
         bitsOf(Cell::UsePreferredWidth, Cell::UseNoWrap, Cell::UseLeftMargin, Cell::UseRightMargin, Cell::UseTopMargin,
                Cell::UseBottomMargin, Cell::UseVerticalAlignment, Cell::UseLeftBorder, Cell::UseRightBorder, Cell::UseTopBorder,
                Cell::UseBottomBorder, Cell::UseInsideHorizontalBorder, Cell::UseInsideVerticalBorder, Cell::UseTopLeftDiagonalBorder,
                Cell::UseTopRightDiagonalBorder, Cell::UseBackgroundColor, Cell::UseForegroundColor, Cell::UseShading,
                Cell::UseHideCellMark, Cell::UseFitText, Cell::UseTextDirection, Cell::UseCellConditionalFormatting)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.facts.eachRowHasItsOwnBit);
        EXPECT_EQ(c.facts.bits, c.allBits);
        EXPECT_TRUE(c.facts.namesMatchDumpKinds);
        std::vector<std::string> names = c.facts.dumpNames;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    }
}

TEST(PropertyTablesTest, EveryCharacterAndParagraphChangeHasItsActions)
{
    forEachPropertyRow(CharacterPropertyTable::kRows, [](const auto& row) {
        SCOPED_TRACE(row.dumpName);
        EXPECT_NE(row.changeActions, DocumentModelChangeActions::None);
        EXPECT_EQ(characterChangeActions(std::remove_cvref_t<decltype(row)>::kOption), row.changeActions);
    });
    forEachPropertyRow(ParagraphPropertyTable::kRows, [](const auto& row) {
        SCOPED_TRACE(static_cast<uint32_t>(std::remove_cvref_t<decltype(row)>::kBits));
        EXPECT_NE(row.changeActions, DocumentModelChangeActions::None);
    });
}

/// Each row copies its own value and no other: starting from a record that differs from `other`
/// in every property, copying one property leaves all the others differing.
template <typename Mask, typename Rows, typename Info>
void expectRowsCopyAndCompareTheirOwnValue(const Rows& rows, const Info& other, Mask all)
{
    const Info start;
    ASSERT_EQ(start.differingProperties(other), all);
    forEachPropertyRow(rows, [&](const auto& row) {
        const auto bit = static_cast<Mask>(std::remove_cvref_t<decltype(row)>::kBits);
        SCOPED_TRACE(bit);
        Info copy = start;
        copy.copyProperties(other, bit);
        EXPECT_EQ(copy.differingProperties(other), static_cast<Mask>(all & ~bit));
        EXPECT_EQ(start.differingProperties(copy), bit);
    });
}

TEST(PropertyTablesTest, CharacterRowsCopyAndCompareTheirOwnValue)
{
    CharacterFormattingInfo other;
    other.setFontName(u"Cambria");
    other.setDoubleFontSize(30);
    other.setFontBold(true);
    other.setFontItalic(true);
    other.setFontStrikeoutType(StrikeoutType::Double);
    other.setFontUnderlineType(UnderlineType::Wave);
    other.setAllCaps(true);
    other.setForeColor(opaqueColor(1, 2, 3));
    other.setBackColor(opaqueColor(4, 5, 6));
    other.setUnderlineColor(opaqueColor(7, 8, 9));
    other.setStrikeoutColor(opaqueColor(10, 11, 12));
    other.setUnderlineWordsOnly(true);
    other.setStrikeoutWordsOnly(true);
    other.setScript(CharacterFormattingScript::Subscript);
    other.setHidden(true);
    other.setNoProof(true);
    expectRowsCopyAndCompareTheirOwnValue(CharacterPropertyTable::kRows, other, kCharacterPropertiesMaskAll);
}

TEST(PropertyTablesTest, ParagraphRowsCopyAndCompareTheirOwnValue)
{
    BorderInfo border;
    border.style = BorderLineStyle::Single;
    border.width = 10;
    ParagraphFormattingInfo other;
    other.setAlignment(ParagraphAlignment::Justify);
    other.setLeftIndent(100);
    other.setRightIndent(200);
    other.setSpacingBefore(300);
    other.setSpacingAfter(400);
    other.setLineSpacingType(ParagraphLineSpacing::Multiple);
    other.setLineSpacing(1.5f);
    other.setFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
    other.setFirstLineIndent(500);
    other.setSuppressHyphenation(true);
    other.setSuppressLineNumbers(true);
    other.setContextualSpacing(true);
    other.setPageBreakBefore(true);
    other.setBeforeAutoSpacing(true);
    other.setAfterAutoSpacing(true);
    other.setKeepWithNext(true);
    other.setKeepLinesTogether(true);
    other.setWidowOrphanControl(true);
    other.setOutlineLevel(3);
    other.setBackColor(opaqueColor(1, 2, 3));
    other.setLeftBorder(border);
    other.setRightBorder(border);
    other.setTopBorder(border);
    other.setBottomBorder(border);
    expectRowsCopyAndCompareTheirOwnValue(ParagraphPropertyTable::kRows, other, kParagraphPropertiesMaskAll);
}

TEST(PropertyTablesTest, GenericSettersMarkTheirPropertyAndKeepTheValue)
{
    CharacterFormattingBase character;
    character.set<UsedCharacterFormattingOption::UseNoProof>(true);
    EXPECT_EQ(character.mask(), static_cast<CharacterPropertiesMask>(UsedCharacterFormattingOption::UseNoProof));
    EXPECT_TRUE(character.info().noProof());

    ParagraphFormattingBase paragraph;
    paragraph.set<UsedParagraphFormattingOption::UseOutlineLevel>(4);
    EXPECT_EQ(paragraph.mask(), static_cast<ParagraphPropertiesMask>(UsedParagraphFormattingOption::UseOutlineLevel));
    EXPECT_EQ(paragraph.info().outlineLevel(), 4);
}

} // namespace
} // namespace velmo::model
