#include "layout/floating/paragraph_frame_box_calculator.h"

#include "model/formatting/paragraph_formatting_info.h"
#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmo::layout {
namespace {

using model::ParagraphFrameFormatting;
using model::ParagraphFrameFormattingInfo;
using HAlign = model::ParagraphFrameHorizontalPositionAlignment;
using VAlign = model::ParagraphFrameVerticalPositionAlignment;
using HType = model::ParagraphFrameHorizontalPositionType;
using VType = model::ParagraphFrameVerticalPositionType;
using Rule = model::ParagraphFrameHorizontalRule;

/// The page of the object tests: 12000 x 16400, margins left 1800, right 1200, top 1000, bottom
/// 1400, the second column 6000..10800, the row's top at 5000.
class ParagraphFrameBoxCalculatorTest : public ::testing::Test {
protected:
    [[nodiscard]] static FloatingObjectPlacementInfo placement(int32_t pageIndex = 0)
    {
        FloatingObjectPlacementInfo info;
        info.pageBounds = {0, 0, 12000, 16400};
        info.pageClientBounds = {1800, 1000, 9000, 14000};
        info.columnBounds = {6000, 1000, 4800, 14000};
        info.currentRowTop = 5000;
        info.pageIndex = pageIndex;
        return info;
    }

    [[nodiscard]] static ParagraphFrameFormatting frame(int32_t width, int32_t height, Rule rule)
    {
        ParagraphFrameFormattingInfo info;
        info.width = width;
        info.height = height;
        info.horizontalRule = rule;
        return ParagraphFrameFormatting(info, model::kParagraphFrameUseAll);
    }

    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_ =
        model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    model::ParagraphFormattingInfo paragraph_;
};

TEST_F(ParagraphFrameBoxCalculatorTest, PositionFromOffsetOrAlignment)
{
    struct Case {
        const char* name;
        HType horizontalType;
        HAlign horizontalAlignment;
        int32_t x;
        VType verticalType;
        VAlign verticalAlignment;
        int32_t y;
        int32_t pageIndex;
        model::Rectangle expected; // a frame 3000 x 1000
    };
    const Case cases[] = {
        {"page left, page top", HType::Page, HAlign::Left, 0, VType::Page, VAlign::Top, 0, 0, {0, 0, 3000, 1000}},
        {"page right, page centre", HType::Page, HAlign::Right, 0, VType::Page, VAlign::Center, 0, 0, {9000, 7700, 3000, 1000}},
        {"column centre, paragraph bottom", HType::Column, HAlign::Center, 0, VType::Paragraph, VAlign::Bottom, 0, 0, {6900, 4000, 3000, 1000}},
        {"margin centre, margin inline", HType::Margin, HAlign::Center, 0, VType::Margin, VAlign::Inline, 0, 0, {4800, 1000, 3000, 1000}},
        {"inside on an odd page", HType::Margin, HAlign::Inside, 0, VType::Margin, VAlign::Inside, 0, 0, {1800, 1000, 3000, 1000}},
        {"inside on an even page", HType::Margin, HAlign::Inside, 0, VType::Margin, VAlign::Outside, 0, 1, {7800, 14000, 3000, 1000}},
        {"outside on an odd page", HType::Margin, HAlign::Outside, 0, VType::Margin, VAlign::None, 0, 0, {7800, 1000, 3000, 1000}},
        {"outside on an even page", HType::Margin, HAlign::Outside, 0, VType::Margin, VAlign::None, 0, 3, {1800, 1000, 3000, 1000}},
        {"offsets from the page", HType::Page, HAlign::Right, 500, VType::Page, VAlign::Bottom, 300, 0, {500, 300, 3000, 1000}},
        {"offsets from the column and the paragraph", HType::Column, HAlign::None, 500, VType::Paragraph, VAlign::None, 300, 0, {6500, 5300, 3000, 1000}},
        {"offsets from the margins", HType::Margin, HAlign::None, -200, VType::Margin, VAlign::None, 300, 0, {1600, 1300, 3000, 1000}},
    };
    const ParagraphFrameBoxCalculator calculator(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphFrameFormatting properties = frame(3000, 1000, Rule::Exact);
        properties.set(&ParagraphFrameFormattingInfo::horizontalPositionType, c.horizontalType, model::UseParagraphFrameOption::UseHorizontalPositionType);
        properties.set(&ParagraphFrameFormattingInfo::horizontalPositionAlignment, c.horizontalAlignment,
                       model::UseParagraphFrameOption::UseHorizontalPositionAlignment);
        properties.set(&ParagraphFrameFormattingInfo::x, c.x, model::UseParagraphFrameOption::UseX);
        properties.set(&ParagraphFrameFormattingInfo::verticalPositionType, c.verticalType, model::UseParagraphFrameOption::UseVerticalPositionType);
        properties.set(&ParagraphFrameFormattingInfo::verticalPositionAlignment, c.verticalAlignment,
                       model::UseParagraphFrameOption::UseVerticalPositionAlignment);
        properties.set(&ParagraphFrameFormattingInfo::y, c.y, model::UseParagraphFrameOption::UseY);
        const ParagraphFrameBox box = calculator.createBox(properties, paragraph_, ParagraphIndex(4), placement(c.pageIndex));
        EXPECT_EQ(box.frameBounds, c.expected);
        EXPECT_EQ(box.bounds, c.expected);
        EXPECT_EQ(box.firstParagraphIndex, ParagraphIndex(4));
    }
}

TEST_F(ParagraphFrameBoxCalculatorTest, BordersWidenTheShapeAndNarrowTheContent)
{
    ParagraphFrameFormatting properties = frame(3000, 1000, Rule::Exact);
    properties.set(&ParagraphFrameFormattingInfo::horizontalPadding, 100, model::UseParagraphFrameOption::UseHorizontalPadding);
    properties.set(&ParagraphFrameFormattingInfo::x, 2000, model::UseParagraphFrameOption::UseX);
    properties.set(&ParagraphFrameFormattingInfo::y, 2000, model::UseParagraphFrameOption::UseY);
    properties.set(&ParagraphFrameFormattingInfo::horizontalPositionType, HType::Page, model::UseParagraphFrameOption::UseHorizontalPositionType);
    properties.set(&ParagraphFrameFormattingInfo::verticalPositionType, VType::Page, model::UseParagraphFrameOption::UseVerticalPositionType);
    const model::BorderInfo line{model::BorderLineStyle::Single, 0, 20};
    paragraph_.setLeftBorder(line);
    paragraph_.setTopBorder(model::BorderInfo{model::BorderLineStyle::Single, 0, 10});
    paragraph_.setBottomBorder(line);
    const ParagraphFrameBoxCalculator calculator(*converter_);
    const ParagraphFrameBox box = calculator.createBox(properties, paragraph_, ParagraphIndex(0), placement());

    // The left border adds 15 + 30 (the frame has a horizontal padding) + its width of 20.
    EXPECT_EQ(box.bounds, (model::Rectangle{1935, 2000, 3065, 1000}));
    EXPECT_EQ(box.contentBounds, (model::Rectangle{2000, 2010, 3000, 970}));
    // Text keeps the horizontal padding away from the shape.
    EXPECT_EQ(box.extendedBounds, (model::Rectangle{1835, 2000, 3265, 1000}));
}

TEST_F(ParagraphFrameBoxCalculatorTest, FrameWithoutWidthTakesItsContentsWidthAndKeepsItsAlignment)
{
    struct Case {
        const char* name;
        HAlign alignment;
        int32_t x;
        int32_t pageIndex;
        int32_t expectedLeft;
        int32_t expectedMove;
    };
    // In the column 6000..10800, content 2000 wide.
    const Case cases[] = {
        {"left stays", HAlign::Left, 0, 0, 6000, 0},
        {"centred keeps its centre", HAlign::Center, 0, 0, 7400, -1000},
        {"right keeps its right edge", HAlign::Right, 0, 0, 8800, -2000},
        {"inside on an odd page stays", HAlign::Inside, 0, 0, 6000, 0},
        {"inside on an even page keeps its right edge", HAlign::Inside, 0, 1, 8800, -2000},
        {"outside on an odd page keeps its right edge", HAlign::Outside, 0, 0, 8800, -2000},
        {"an offset frame keeps its left edge", HAlign::Center, 500, 0, 6500, 0},
    };
    const ParagraphFrameBoxCalculator calculator(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphFrameFormatting properties = frame(0, 0, Rule::Auto);
        properties.set(&ParagraphFrameFormattingInfo::horizontalPositionAlignment, c.alignment,
                       model::UseParagraphFrameOption::UseHorizontalPositionAlignment);
        properties.set(&ParagraphFrameFormattingInfo::x, c.x, model::UseParagraphFrameOption::UseX);
        ParagraphFrameBox box = calculator.createBox(properties, paragraph_, ParagraphIndex(0), placement(c.pageIndex));
        EXPECT_EQ(box.layoutWidth, 4800); // laid out as wide as the column
        EXPECT_EQ(calculator.fitToContent(box, properties, 2000, 700, c.pageIndex), c.expectedMove);
        EXPECT_EQ(box.frameBounds.x, c.expectedLeft);
        EXPECT_EQ(box.frameBounds.width, 2000);
        EXPECT_EQ(box.frameBounds.height, 700);
    }
}

TEST_F(ParagraphFrameBoxCalculatorTest, HeightRuleDecidesWhetherTheContentSetsTheHeight)
{
    struct Case {
        const char* name;
        Rule rule;
        int32_t contentHeight;
        int32_t expected;
    };
    const Case cases[] = {
        {"auto takes the content's", Rule::Auto, 500, 500},
        {"at least grows with taller content", Rule::AtLeast, 1500, 1500},
        {"at least keeps its height over shorter content", Rule::AtLeast, 500, 1000},
        {"exact keeps its height", Rule::Exact, 1500, 1000},
    };
    const ParagraphFrameBoxCalculator calculator(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParagraphFrameFormatting properties = frame(3000, 1000, c.rule);
        ParagraphFrameBox box = calculator.createBox(properties, paragraph_, ParagraphIndex(0), placement());
        EXPECT_EQ(calculator.fitToContent(box, properties, 2000, c.contentHeight, 0), 0);
        EXPECT_EQ(box.frameBounds.height, c.expected);
        EXPECT_EQ(box.frameBounds.width, 3000); // a frame with a width keeps it
    }
}

} // namespace
} // namespace velmo::layout
