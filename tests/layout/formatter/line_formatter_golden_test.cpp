#include "core/culture.h"
#include "layout/layout_test_support.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/numbering/default_numbering_list_helper.h"
#include "model/pictures/picture_editing.h"
#include "model/story/paragraph.h"
#include "model/styles/tab_properties.h"
#include "model/tables/table.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;
using model::ParagraphProperties;

/// Breaks a word after every third character.
class EveryThirdCharacterHyphenator final : public IHyphenationService {
public:
    [[nodiscard]] std::vector<int32_t> hyphenate(std::u16string_view word) const override
    {
        std::vector<int32_t> positions;
        for (int32_t at = 3; at < static_cast<int32_t>(word.size()); at += 3)
            positions.push_back(at);
        return positions;
    }
};

void setTabs(LayoutFixture& fixture, int32_t paragraph, std::initializer_list<model::TabInfo> tabs)
{
    model::TabFormattingInfo info;
    for (const model::TabInfo& tab : tabs)
        info.add(tab);
    model::TabProperties(fixture.story().paragraph(ParagraphIndex(paragraph))).setInfo(info);
}

model::TabInfo tab(int32_t position, model::TabAlignmentType alignment, model::TabLeaderType leader = model::TabLeaderType::None)
{
    model::TabInfo info;
    info.position = position;
    info.alignment = alignment;
    info.leader = leader;
    return info;
}

struct GoldenCase {
    const char* name;
    int32_t columnWidth;
    int32_t columnHeight;
    std::function<void(LayoutFixture&)> build;
    bool hyphenate = false;
};

const GoldenCase kCases[] = {
    {"wrap_words", 2000, 4000, [](LayoutFixture& f) { f.write({u"aaaa bbbb cccc dddd eeee ffff gggg"}); }},
    {"trailing_spaces_never_wrap", 2000, 4000, [](LayoutFixture& f) { f.write({u"aaaaaaaaaaaaaaaaaaa      bb"}); }},
    {"empty_paragraph", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"", u"a"});
         f.formatParagraphs(0, 0, [](ParagraphProperties& p) {
             p.setSpacingBefore(60);
             p.setSpacingAfter(100);
         });
     }},
    {"long_word_cut_into_rows", 2000, 4000, [](LayoutFixture& f) { f.write({u"ab aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa cd"}); }},
    {"character_wider_than_column", 50, 4000, [](LayoutFixture& f) { f.write({u"ab c"}); }},
    {"dash_group_wider_than_row", 50, 4000, [](LayoutFixture& f) { f.write({u"---"}); }},
    {"dash_stays_with_its_word", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"aaaaaaaaaaaaaaa well-known", u"aaaaaaaaaaaaaa well-known", u"aaaaaaaaaaaaaaaaa ------"});
     }},
    {"surrogate_pairs_never_split", 2000, 4000,
     [](LayoutFixture& f) {
         std::u16string word;
         for (int i = 0; i < 25; ++i)
             word += u"\U0001F600";
         f.write({word});
     }},
    {"paragraph_gap_is_the_larger_spacing", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a", u"b", u"c"});
         f.formatParagraphs(0, 2, [](ParagraphProperties& p) {
             p.setSpacingAfter(240);
             p.setSpacingBefore(120);
         });
     }},
    {"contextual_spacing_within_one_style", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a", u"b"});
         f.formatParagraphs(0, 1, [](ParagraphProperties& p) {
             p.setSpacingAfter(240);
             p.setSpacingBefore(120);
             p.setContextualSpacing(true);
         });
     }},
    {"left_centre_right_tabs_with_leaders", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a\tb\tcc\tdd"});
         setTabs(f, 0, {tab(500, model::TabAlignmentType::Left, model::TabLeaderType::Dots),
                        tab(1200, model::TabAlignmentType::Center), tab(1900, model::TabAlignmentType::Right, model::TabLeaderType::Hyphens)});
     }},
    {"decimal_tab", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"\t12,345.67", u"\tabc", u"\t1234"});
         for (int paragraph = 0; paragraph < 3; ++paragraph)
             setTabs(f, paragraph, {tab(1500, model::TabAlignmentType::Decimal)});
     }},
    {"decimal_tab_with_the_documents_separators", 2000, 4000, [](LayoutFixture& f) {
         static const core::Culture german("de-DE");
         f.document().fieldServices().culture = &german;
         f.write({u"\t12.345,67", u"\t1,5"});
         for (int paragraph = 0; paragraph < 2; ++paragraph)
             setTabs(f, paragraph, {tab(1500, model::TabAlignmentType::Decimal)});
     }},
    {"aligned_tab_text_past_the_right_indent", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"\tabcdefgh", u"\tabcdefghijkl", u"\tabcdefgh"});
         setTabs(f, 0, {tab(1800, model::TabAlignmentType::Center)});
         setTabs(f, 1, {tab(1900, model::TabAlignmentType::Right)});
         setTabs(f, 2, {tab(1800, model::TabAlignmentType::Decimal)});
     }},
    {"tab_beyond_the_right_indent_overflows_to_the_paper_edge", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a\tbb cc dd ee"});
         setTabs(f, 0, {tab(2500, model::TabAlignmentType::Left)});
     }},
    {"default_tabs", 2000, 4000, [](LayoutFixture& f) { f.write({u"a\tb\tc", u"aaaaaaaaaaaaaaaaaa\tb", u"\t\taaaaaaaaaaaaaaaaaaaaaaaa"}); }},
    {"tab_moves_with_the_word_that_does_not_fit", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"aaaa bbbb\tcccccccccc"});
         setTabs(f, 0, {tab(1100, model::TabAlignmentType::Left)});
     }},
    {"line_page_and_column_breaks", 2000, 4000, [](LayoutFixture& f) { f.write({u"aa\vbb\fcc\x000E" u"dd"}); }},
    {"page_break_at_paragraph_start_drops_spacing_before", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a", u"\fbb"});
         f.formatParagraphs(1, 1, [](ParagraphProperties& p) { p.setSpacingBefore(240); });
     }},
    {"page_break_before", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"a", u"b"});
         f.formatParagraphs(0, 1, [](ParagraphProperties& p) { p.setPageBreakBefore(true); });
     }},
    {"rows_move_to_the_next_page", 2000, 1000, [](LayoutFixture& f) { f.write({u"1", u"2", u"3", u"4", u"5", u"6", u"7"}); }},
    {"rows_taller_than_the_page_stand_alone", 2000, 100, [](LayoutFixture& f) { f.write({u"aaaa bbbb cccc dddd eeee ffff gggg", u"b"}); }},
    {"line_spacing_rules", 2000, 8000, [](LayoutFixture& f) {
         f.write({u"exactly", u"at least", u"double", u"one and a half", u"multiple"});
         f.formatParagraphs(0, 0, [](ParagraphProperties& p) {
             p.setLineSpacingType(model::ParagraphLineSpacing::Exactly);
             p.setLineSpacing(300);
         });
         f.formatParagraphs(1, 1, [](ParagraphProperties& p) {
             p.setLineSpacingType(model::ParagraphLineSpacing::AtLeast);
             p.setLineSpacing(300);
         });
         f.formatParagraphs(2, 2, [](ParagraphProperties& p) { p.setLineSpacingType(model::ParagraphLineSpacing::Double); });
         f.formatParagraphs(3, 3, [](ParagraphProperties& p) { p.setLineSpacingType(model::ParagraphLineSpacing::Sesquialteral); });
         f.formatParagraphs(4, 4, [](ParagraphProperties& p) {
             p.setLineSpacingType(model::ParagraphLineSpacing::Multiple);
             p.setLineSpacing(1.15f);
         });
     }},
    {"superscript_and_larger_font", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"ab", u"cd"});
         f.story().applyCharacterFormatting(DocumentLogPosition(1), 1,
                                            model::CharacterPropertyModifier<model::CharacterFormattingScript>(
                                                model::CharacterFormattingScript::Superscript, model::UsedCharacterFormattingOption::UseScript,
                                                &model::CharacterFormattingBase::setScript, &model::CharacterFormattingInfo::script));
         f.story().applyCharacterFormatting(DocumentLogPosition(4), 1, model::doubleFontSizeModifier(40));
     }},
    {"indents", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"aaaa bbbb cccc dddd eeee", u"aaaa bbbb cccc dddd eeee"});
         f.formatParagraphs(0, 0, [](ParagraphProperties& p) {
             p.setFirstLineIndentType(model::ParagraphFirstLineIndent::Indented);
             p.setFirstLineIndent(300);
             p.setRightIndent(500);
         });
         f.formatParagraphs(1, 1, [](ParagraphProperties& p) {
             p.setLeftIndent(600);
             p.setFirstLineIndentType(model::ParagraphFirstLineIndent::Hanging);
             p.setFirstLineIndent(400);
         });
     }},
    {"numbering_list", 3000, 4000, [](LayoutFixture& f) {
         f.write({u"first item that wraps onto a second row", u"second"});
         std::mt19937 random(7);
         model::DefaultNumberingListHelper(random).insertNumberingLists(f.document(), 720);
         f.story().addNumberingListToParagraph(ParagraphIndex(0), 0, 0);
         f.story().addNumberingListToParagraph(ParagraphIndex(1), 0, 0);
     }},
    {"hyphenation", 2000, 4000,
     [](LayoutFixture& f) {
         f.write({u"aaaa bbbb cccc dddd eeeeeeeee ffff", u"gggggggggggggggggggggggggg"});
         f.document().changeDocumentInfo([](model::DocumentInfo& info) { info.hyphenateDocument = true; });
     },
     true},
    {"optional_hyphens_break_words_without_hyphenation", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"aaaaaaaaaaaa long\x001Fword\x001Fwith\x001F" u"breaks"});
     }},
    {"line_numbers", 1000, 4000, [](LayoutFixture& f) {
         f.write({u"aaaa bbbb cccc", u"dddd"});
         f.formatParagraphs(1, 1, [](ParagraphProperties& p) { p.setSuppressLineNumbers(true); });
         f.document().section(SectionIndex(0)).changeLineNumbering([](model::LineNumberingInfo& numbering) {
             numbering.step = 2;
             numbering.startingLineNumber = 1;
         });
     }},
    {"inline_pictures", 2000, 4000, [](LayoutFixture& f) {
         // 40 x 20 pixels at 96 dpi: 600 x 300 twips, taller than the text; 200 x 10 pixels is
         // 3000 twips, wider than the row.
         f.write({u"aa bb", u"cc dd", u"ee"});
         model::insertInlinePicture(f.story(), DocumentLogPosition(3), *model::pngPicture(f.document(), 40, 20));
         model::insertInlinePicture(f.story(), DocumentLogPosition(10), *model::pngPicture(f.document(), 200, 10));
         f.formatParagraphs(1, 1, [](ParagraphProperties& p) {
             p.setLineSpacingType(model::ParagraphLineSpacing::Exactly);
             p.setLineSpacing(240);
         });
     }},
    {"backspace_character_in_text_is_part_of_its_word", 2000, 4000, [](LayoutFixture& f) { f.write({u"aaaaaaaaaaaaaaaa bb\bcc"}); }},
    {"section_marks", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"first", u"", u"second"});
         f.document().insertSection(f.story().paragraph(ParagraphIndex(1)).logPosition());
     }},
    {"single_decimal_tab_in_a_table_cell", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"12.5", u"1234.75", u"n/a", u"after"});
         // As wide as the column, so that the stop lies inside the cell.
         f.story().createTable(ParagraphIndex(0), 3, 1).changeProperties([](model::TablePropertiesInfo& properties) {
             properties.preferredWidth = {model::WidthUnitType::ModelUnits, 2000};
             properties.use(model::TablePropertiesOptions::UsePreferredWidth);
         });
         for (int paragraph = 0; paragraph < 3; ++paragraph)
             setTabs(f, paragraph, {tab(1000, model::TabAlignmentType::Decimal)});
     }},
    {"breaks_inside_a_table_cell", 2000, 4000, [](LayoutFixture& f) {
         f.write({u"aa\fbb\x000E" u"cc", u"after"});
         f.story().createTable(ParagraphIndex(0), 1, 1);
     }},
};

class LineFormatterGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LineFormatterGoldenTest, RowsMatchTheGoldenDump)
{
    const GoldenCase& c = GetParam();
    LayoutFixture fixture(c.columnWidth, c.columnHeight);
    c.build(fixture);
    const EveryThirdCharacterHyphenator hyphenator;
    velmo::testing::expectMatchesGolden(fixture.dump(c.hyphenate ? &hyphenator : nullptr),
                                        std::string("layout/golden/") + c.name + ".txt");
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFormatterGoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace velmo::layout
