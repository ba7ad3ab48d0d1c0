#include "layout/floating/floating_object_horizontal_position_calculator.h"
#include "layout/floating/floating_object_vertical_position_calculator.h"

#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace velmo::layout {
namespace {

using model::FloatingObjectFormatting;
using model::FloatingObjectInfo;
using model::ShapeHorizontalAlignment;
using model::ShapeRelativeHorizontalPosition;
using model::ShapeRelativeVerticalPosition;
using model::ShapeVerticalAlignment;
using model::UseFloatingObjectOption;
using HFrom = model::FloatingObjectRelativeFromHorizontal;
using VFrom = model::FloatingObjectRelativeFromVertical;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

/// A page 12000 x 16400 with margins left 1800, right 1200, top 1000, bottom 1400; the second of
/// two columns (6000..10800); the formatter at x 7000 on a row whose top is 5000.
class FloatingObjectPositionTest : public ::testing::Test {
protected:
    [[nodiscard]] static FloatingObjectPlacementInfo placement(int32_t pageIndex)
    {
        FloatingObjectPlacementInfo info;
        info.pageBounds = {0, 0, 12000, 16400};
        info.pageClientBounds = {1800, 1000, 9000, 14000};
        info.columnBounds = {6000, 1000, 4800, 14000};
        info.currentHorizontalPosition = 7000;
        info.currentRowTop = 5000;
        info.pageIndex = pageIndex;
        return info;
    }

    [[nodiscard]] static uint32_t bit(UseFloatingObjectOption option) { return FloatingObjectFormatting::bit(option); }

    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_ =
        model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
};

TEST_F(FloatingObjectPositionTest, HorizontalPositionFromEachReference)
{
    using T = ShapeRelativeHorizontalPosition;
    using A = ShapeHorizontalAlignment;
    struct Case {
        const char* name;
        T type;
        A alignment;
        int32_t offset;  // twips, used without alignment and percentage
        int32_t percent; // 1/1000 percent; 0 = none
        int32_t pageIndex;
        int32_t expected; // the left of an object 600 wide
    };
    const Case cases[] = {
        {"page left", T::Page, A::Left, 0, 0, 0, 0},
        {"page right", T::Page, A::Right, 0, 0, 0, 11400},
        {"page center", T::Page, A::Center, 0, 0, 0, 5700},
        {"margin left", T::Margin, A::Left, 0, 0, 0, 1800},
        {"margin right", T::Margin, A::Right, 0, 0, 0, 10200},
        {"column center", T::Column, A::Center, 0, 0, 0, 8100},
        {"character left", T::Character, A::Left, 0, 0, 0, 7000},
        {"left margin center", T::LeftMargin, A::Center, 0, 0, 0, 600},
        {"right margin left", T::RightMargin, A::Left, 0, 0, 0, 10800},
        // Inside is the binding side: the left on odd pages (index 0), the right on even ones.
        {"inside margin, odd page", T::InsideMargin, A::Left, 0, 0, 0, 0},
        {"inside margin, even page", T::InsideMargin, A::Left, 0, 0, 1, 10800},
        {"outside margin, odd page", T::OutsideMargin, A::Left, 0, 0, 0, 10800},
        {"outside margin, even page", T::OutsideMargin, A::Left, 0, 0, 1, 0},
        {"inside of the page, odd page", T::Page, A::Inside, 0, 0, 2, 0},
        {"inside of the page, even page", T::Page, A::Inside, 0, 0, 1, 11400},
        {"outside of the page, odd page", T::Page, A::Outside, 0, 0, 0, 11400},
        {"outside of the page, even page", T::Page, A::Outside, 0, 0, 3, 0},
        {"offset from the page", T::Page, A::None, 500, 0, 0, 500},
        {"offset from the margin", T::Margin, A::None, 500, 0, 0, 2300},
        {"offset from the column", T::Column, A::None, -100, 0, 0, 5900},
        {"offset from the character", T::Character, A::None, 50, 0, 0, 7050},
        {"offset from the left margin", T::LeftMargin, A::None, 100, 0, 0, 100},
        {"offset from the right margin", T::RightMargin, A::None, 100, 0, 0, 10900},
        {"offset from the inside margin, odd page", T::InsideMargin, A::None, 100, 0, 0, 100},
        {"offset from the inside margin, even page", T::InsideMargin, A::None, 100, 0, 1, 10900},
        {"offset from the outside margin, odd page", T::OutsideMargin, A::None, 100, 0, 0, 10900},
        {"offset from the outside margin, even page", T::OutsideMargin, A::None, 100, 0, 1, 100},
        {"percent of the page", T::Page, A::None, 500, 50000, 0, 6000},
        {"percent of the margin", T::Margin, A::None, 0, 10000, 0, 2700},
        {"percent of the character's client", T::Character, A::None, 0, 10000, 0, 7900},
        {"percent of the left margin", T::LeftMargin, A::None, 0, 50000, 0, 900},
        // Right of the text, the strip's width counts with its sign turned.
        {"percent of the right margin", T::RightMargin, A::None, 0, 50000, 0, 10200},
        {"percent of the inside margin, odd page", T::InsideMargin, A::None, 0, 50000, 0, 900},
        {"percent of the inside margin, even page", T::InsideMargin, A::None, 0, 50000, 1, 10200},
        {"percent of the outside margin, odd page", T::OutsideMargin, A::None, 0, 50000, 0, 10200},
        {"huge percent multiplies before dividing", T::Page, A::None, 0, kMax, 0, 257698037},
        {"huge negative percent", T::Page, A::None, 0, kMin, 0, -257698037},
        {"alignment wins over an offset", T::Margin, A::Left, 500, 50000, 0, 1800},
    };
    const FloatingObjectHorizontalPositionCalculator calculator(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingObjectInfo info;
        info.horizontalPositionType = c.type;
        info.horizontalPositionAlignment = c.alignment;
        info.offset.x = c.offset;
        info.percentOffset.x = c.percent;
        const uint32_t mask = bit(UseFloatingObjectOption::UseOffset) | (c.percent != 0 ? bit(UseFloatingObjectOption::UsePercentOffset) : 0);
        EXPECT_EQ(calculator.calculateAbsolutePosition(FloatingObjectFormatting(info, mask), placement(c.pageIndex), 600), c.expected);
    }
}

TEST_F(FloatingObjectPositionTest, VerticalPositionFromEachReference)
{
    using T = ShapeRelativeVerticalPosition;
    using A = ShapeVerticalAlignment;
    struct Case {
        const char* name;
        T type;
        A alignment;
        int32_t offset;
        int32_t percent;
        int32_t expected; // the top of an object 400 high
    };
    const Case cases[] = {
        {"page top", T::Page, A::Top, 0, 0, 0},
        {"page bottom", T::Page, A::Bottom, 0, 0, 16000},
        {"page center", T::Page, A::Center, 0, 0, 8000},
        {"margin center", T::Margin, A::Center, 0, 0, 7800},
        {"line top", T::Line, A::Top, 0, 0, 5000},
        {"paragraph bottom", T::Paragraph, A::Bottom, 0, 0, 4600},
        {"top margin center", T::TopMargin, A::Center, 0, 0, 300},
        {"bottom margin top", T::BottomMargin, A::Top, 0, 0, 15000},
        {"inside margin top", T::InsideMargin, A::Top, 0, 0, 0},
        {"outside margin bottom", T::OutsideMargin, A::Bottom, 0, 0, 16000},
        {"inside of the page", T::Page, A::Inside, 0, 0, 0},
        {"outside of the page", T::Page, A::Outside, 0, 0, 16000},
        {"offset from the page", T::Page, A::None, 300, 0, 300},
        {"offset from the margin", T::Margin, A::None, 300, 0, 1300},
        {"offset from the line", T::Line, A::None, 100, 0, 5100},
        {"offset from the top margin", T::TopMargin, A::None, 200, 0, 200},
        {"offset from the inside margin", T::InsideMargin, A::None, 200, 0, 200},
        // Below the text, offsets count from the paper's bottom edge.
        {"offset from the bottom margin", T::BottomMargin, A::None, -500, 0, 15900},
        {"offset from the outside margin", T::OutsideMargin, A::None, -500, 0, 15900},
        {"percent of the page", T::Page, A::None, 0, 25000, 4100},
        {"percent of the margin", T::Margin, A::None, 0, 10000, 2400},
        {"percent of the top margin", T::TopMargin, A::None, 0, 50000, 500},
        {"percent of the bottom margin counts up from the paper's edge", T::BottomMargin, A::None, 0, 50000, 15700},
        {"huge percent multiplies before dividing", T::Page, A::None, 0, kMax, 352187318},
    };
    const FloatingObjectVerticalPositionCalculator calculator(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingObjectInfo info;
        info.verticalPositionType = c.type;
        info.verticalPositionAlignment = c.alignment;
        info.offset.y = c.offset;
        info.percentOffset.y = c.percent;
        const uint32_t mask = bit(UseFloatingObjectOption::UseOffset) | (c.percent != 0 ? bit(UseFloatingObjectOption::UsePercentOffset) : 0);
        EXPECT_EQ(calculator.calculateAbsolutePosition(FloatingObjectFormatting(info, mask), placement(0), 400), c.expected);
    }
}

TEST_F(FloatingObjectPositionTest, AlignedObjectInATableCellStandsAtTheCellTop)
{
    FloatingObjectInfo info;
    info.verticalPositionType = ShapeRelativeVerticalPosition::Page;
    info.verticalPositionAlignment = ShapeVerticalAlignment::Bottom;
    info.layoutInTableCell = true;
    FloatingObjectPlacementInfo inTable = placement(0);
    inTable.inTable = true;
    inTable.columnBounds.y = 7000;
    const FloatingObjectVerticalPositionCalculator calculator(*converter_);
    EXPECT_EQ(calculator.calculateAbsolutePosition(FloatingObjectFormatting(info, 0), inTable, 400), 7000);
    EXPECT_EQ(calculator.calculateAbsolutePosition(FloatingObjectFormatting(info, 0), placement(0), 400), 16000);
}

TEST_F(FloatingObjectPositionTest, RelativeSizes)
{
    struct Case {
        const char* name;
        bool horizontal;
        int32_t from; // the FloatingObjectRelativeFrom member of that direction
        int32_t value;
        int32_t pageIndex;
        int32_t expected;
    };
    const auto h = [](HFrom from) { return static_cast<int32_t>(from); };
    const auto v = [](VFrom from) { return static_cast<int32_t>(from); };
    const Case cases[] = {
        {"width of the margin", true, h(HFrom::Margin), 50000, 0, 4500},
        {"width of the page", true, h(HFrom::Page), 10000, 0, 1200},
        {"width of the left margin", true, h(HFrom::LeftMargin), 50000, 0, 900},
        {"width of the right margin", true, h(HFrom::RightMargin), 50000, 0, 600},
        {"width of the inside margin, odd page", true, h(HFrom::InsideMargin), 50000, 0, 900},
        {"width of the inside margin, even page", true, h(HFrom::InsideMargin), 50000, 1, 600},
        {"width of the outside margin, odd page", true, h(HFrom::OutsideMargin), 50000, 0, 600},
        {"width of the outside margin, even page", true, h(HFrom::OutsideMargin), 50000, 1, 900},
        {"huge width", true, h(HFrom::Page), kMax, 0, 257698037},
        {"height of the margin", false, v(VFrom::Margin), 50000, 0, 7000},
        {"height of the page", false, v(VFrom::Page), 50000, 0, 8200},
        {"height of the top margin", false, v(VFrom::TopMargin), 100000, 0, 1000},
        {"height of the bottom margin", false, v(VFrom::BottomMargin), 50000, 0, 700},
        {"height of the inside margin", false, v(VFrom::InsideMargin), 50000, 0, 500},
        {"height of the outside margin", false, v(VFrom::OutsideMargin), 50000, 0, 700},
        {"no relative value: the actual size", false, v(VFrom::Page), 0, 0, 333},
    };
    const FloatingObjectHorizontalPositionCalculator horizontal(*converter_);
    const FloatingObjectVerticalPositionCalculator vertical(*converter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingObjectInfo info;
        info.actualSize = {333, 333};
        info.relativeWidth = {c.value, static_cast<HFrom>(c.from)};
        info.relativeHeight = {c.value, static_cast<VFrom>(c.from)};
        const FloatingObjectFormatting properties(info, bit(UseFloatingObjectOption::UseActualSize) | bit(UseFloatingObjectOption::UseRelativeWidth) |
                                                            bit(UseFloatingObjectOption::UseRelativeHeight));
        const int32_t size = c.horizontal ? horizontal.calculateWidth(properties, placement(c.pageIndex))
                                          : vertical.calculateHeight(properties, placement(c.pageIndex));
        EXPECT_EQ(size, c.expected);
    }
}

TEST_F(FloatingObjectPositionTest, ResultsBeyondThe32BitRangeSaturate)
{
    FloatingObjectInfo info;
    info.horizontalPositionType = ShapeRelativeHorizontalPosition::Page;
    info.percentOffset.x = kMax;
    FloatingObjectPlacementInfo wide = placement(0);
    wide.pageBounds = {kMax - 10, 0, kMax, 100};
    const FloatingObjectHorizontalPositionCalculator calculator(*converter_);
    EXPECT_EQ(calculator.calculateAbsolutePosition(FloatingObjectFormatting(info, bit(UseFloatingObjectOption::UsePercentOffset)), wide, 600), kMax);
}

} // namespace
} // namespace velmo::layout
