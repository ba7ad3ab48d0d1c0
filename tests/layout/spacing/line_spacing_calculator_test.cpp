#include "layout/spacing/line_spacing_calculator.h"

#include "core/editor_exception.h"
#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

using model::ParagraphLineSpacing;

std::unique_ptr<LineSpacingCalculatorBase> calculator(ParagraphLineSpacing type, float value)
{
    const auto converter = model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    return LineSpacingCalculatorBase::getLineSpacingCalculator(type, value, *converter);
}

TEST(LineSpacingCalculatorTest, RowHeightsPerRule)
{
    // A row of text 200 high (ascent-and-free 160, descent 40), without pictures.
    struct Case {
        const char* name;
        ParagraphLineSpacing type;
        float value;
        int32_t expectedHeight;
        int32_t expectedDefault;
    };
    const Case cases[] = {
        {"single", ParagraphLineSpacing::Single, 0, 200, 0},
        {"one and a half", ParagraphLineSpacing::Sesquialteral, 0, 300, 0},
        {"double", ParagraphLineSpacing::Double, 0, 400, 0},
        {"multiple 1.15 (276/240, nearly 1.15 as a float)", ParagraphLineSpacing::Multiple, 1.15f, 230, 0},
        {"multiple 1.08 (259/240) truncates", ParagraphLineSpacing::Multiple, 259.0f / 240.0f, 215, 0},
        {"multiple off the 240ths", ParagraphLineSpacing::Multiple, 1.2345f, 246, 0},
        {"multiple 0 is single", ParagraphLineSpacing::Multiple, 0, 200, 0},
        {"exactly 240 twips", ParagraphLineSpacing::Exactly, 240.7f, 240, 0},
        {"exactly 0 is one unit", ParagraphLineSpacing::Exactly, 0, 1, 0},
        {"at least below the text", ParagraphLineSpacing::AtLeast, 150, 200, 150},
        {"at least above the text", ParagraphLineSpacing::AtLeast, 360, 360, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rule = calculator(c.type, c.value);
        EXPECT_EQ(rule->type(), c.type);
        EXPECT_EQ(rule->calculateSpacing(200, 160, 0, 40), c.expectedHeight);
        EXPECT_EQ(rule->defaultRowHeight(), c.expectedDefault);
    }
}

TEST(LineSpacingCalculatorTest, ExactlyFixesHeightAndBaseline)
{
    const auto rule = calculator(ParagraphLineSpacing::Exactly, 240);
    EXPECT_EQ(rule->calcRowHeight(500, 900), 240);
    EXPECT_EQ(rule->fixedBaseLineOffset(), 240 * 1825 / 2268);
}

TEST(LineSpacingCalculatorTest, TallPictureNeverGivesAnEmptyRow)
{
    // A picture 1000 high beside text 160 + 40: the row holds the picture under every rule.
    struct Case {
        const char* name;
        ParagraphLineSpacing type;
        float value;
        int32_t expectedHeight;
    };
    const Case cases[] = {
        {"single", ParagraphLineSpacing::Single, 0, 1040},
        {"double", ParagraphLineSpacing::Double, 0, 1240},
        {"exactly clips to the spacing", ParagraphLineSpacing::Exactly, 240, 240},
        {"at least grows to the picture", ParagraphLineSpacing::AtLeast, 240, 1040},
        {"at least above the picture", ParagraphLineSpacing::AtLeast, 2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rule = calculator(c.type, c.value);
        const int32_t rowHeight = rule->calcRowHeightFromInlineObject(200, 1000, 40);
        EXPECT_EQ(rule->calculateSpacing(rowHeight, 160, 1000, 40), c.expectedHeight);
    }
}

TEST(LineSpacingCalculatorTest, NegativeMultiplierIsRefused)
{
    try {
        (void)calculator(ParagraphLineSpacing::Multiple, -1.0f);
        FAIL() << "no error";
    } catch (const core::EditorException& error) {
        EXPECT_NE(std::string(error.what()).find("multiplier"), std::string::npos);
    }
}

} // namespace
} // namespace velmo::layout
