#include "layout/floating/floating_objects_current_horizontal_position_controller.h"

#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace velmo::layout {
namespace {

using Wrap = model::FloatingObjectTextWrapType;
using FrameWrap = model::ParagraphFrameTextWrapType;

[[nodiscard]] FloatingObjectBox object(int32_t left, int32_t right, Wrap wrap = Wrap::Square, bool textAtLeft = true, bool textAtRight = true,
                                       bool largest = false, int32_t top = 900, int32_t height = 500)
{
    FloatingObjectBox box;
    box.bounds = box.extendedBounds = {left, top, right - left, height};
    box.wrapType = wrap;
    box.canPutTextAtLeft = textAtLeft;
    box.canPutTextAtRight = textAtRight;
    box.putTextAtLargestSide = largest;
    return box;
}

[[nodiscard]] ParagraphFrameBox frame(int32_t left, int32_t right, FrameWrap wrap)
{
    ParagraphFrameBox box;
    box.bounds = box.extendedBounds = {left, 900, right - left, 500};
    box.wrapType = wrap;
    return box;
}

TEST(TextAreasTest, AreasLeftBesideObjectsAndFrames)
{
    struct Case {
        const char* name;
        std::vector<ParagraphFrameBox> frames;
        std::vector<FloatingObjectBox> objects;
        std::vector<TextArea> expected;
        int32_t rowRight = 6000;
    };
    const std::vector<Case> cases = {
        {"nothing beside the row", {}, {}, {{0, 6000}}},
        {"square object in the middle", {}, {object(2000, 3000)}, {{0, 2000}, {3000, 6000}}},
        {"object above the band", {}, {object(2000, 3000, Wrap::Square, true, true, false, 500, 500)}, {{0, 6000}}},
        {"object below the band", {}, {object(2000, 3000, Wrap::Square, true, true, false, 1200, 500)}, {{0, 6000}}},
        {"text only at the left", {}, {object(2000, 3000, Wrap::Square, true, false)}, {{0, 2000}}},
        {"text only at the right", {}, {object(2000, 3000, Wrap::Tight, false, true)}, {{3000, 6000}}},
        {"largest side on the right", {}, {object(1000, 2000, Wrap::Square, true, true, true)}, {{2000, 6000}}},
        {"largest side on the left", {}, {object(4000, 5000, Wrap::Through, true, true, true)}, {{0, 4000}}},
        {"sides end at the previous object", {}, {object(1000, 1500), object(3000, 3500, Wrap::Square, false, true)}, {{0, 1000}, {3500, 6000}}},
        {"narrow area at the row's left dropped", {}, {object(170, 1000)}, {{1000, 6000}}},
        {"180 at the row's left kept", {}, {object(180, 1000)}, {{0, 180}, {1000, 6000}}},
        {"narrow area between objects dropped", {}, {object(1000, 2000), object(2140, 3000)}, {{0, 1000}, {3000, 6000}}},
        {"144 between objects kept", {}, {object(1000, 2000), object(2144, 3000)}, {{0, 1000}, {2000, 2144}, {3000, 6000}}},
        {"narrow area at the row's right dropped", {}, {object(1000, 5900)}, {{0, 1000}}},
        {"a row narrower than the limits keeps its pieces", {}, {object(50, 60)}, {{0, 50}, {60, 100}}, 100},
        {"in front of the text takes no width", {}, {object(2000, 3000, Wrap::None)}, {{0, 6000}}},
        {"inline takes no width", {}, {object(2000, 3000, Wrap::Inline)}, {{0, 6000}}},
        {"top and bottom takes the whole band", {}, {object(2000, 3000, Wrap::TopAndBottom)}, {}},
        {"object beside the row takes nothing from it", {}, {object(7000, 8000, Wrap::Square, false, false)}, {{0, 6000}}},
        {"frame without wrapping removes nothing", {frame(2000, 3000, FrameWrap::None)}, {}, {{0, 6000}}},
        {"frame removes its span", {frame(2000, 3000, FrameWrap::Around)}, {}, {{0, 2000}, {3000, 6000}}},
        {"not-beside frame leaves no text beside it", {frame(2000, 3000, FrameWrap::NotBeside)}, {}, {}},
        {"not-beside frame stops at an earlier frame", {frame(500, 1500, FrameWrap::Auto), frame(3000, 4000, FrameWrap::NotBeside)}, {}, {{0, 500}}},
        {"object beside a frame", {frame(0, 1000, FrameWrap::Around)}, {object(1000, 2000, Wrap::Square, false, true)}, {{2000, 6000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextAreaBand band{0, c.rowRight, 1000, 200, 180, 144};
        std::vector<TextArea> areas;
        calculateTextAreas(band, c.frames, c.objects, areas);
        EXPECT_EQ(areas, c.expected);
    }
}

TEST(TextAreasTest, RandomObstaclesLeaveSortedAreasInsideTheRowAndClearOfEveryObstacle)
{
    std::mt19937 random(17);
    const auto between = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    const Wrap wraps[] = {Wrap::None, Wrap::TopAndBottom, Wrap::Tight, Wrap::Through, Wrap::Square, Wrap::Inline};
    const FrameWrap frameWraps[] = {FrameWrap::Auto, FrameWrap::Around, FrameWrap::None, FrameWrap::NotBeside, FrameWrap::Through, FrameWrap::Tight};
    std::vector<TextArea> areas;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        const TextAreaBand band{between(-500, 500), between(-500, 7000), between(0, 2000), between(0, 400), 180, 144};
        std::vector<ParagraphFrameBox> frames;
        std::vector<FloatingObjectBox> objects;
        for (int count = between(0, 3); count > 0; --count) {
            const int32_t left = between(-1000, 7000);
            ParagraphFrameBox box = frame(left, left + between(0, 3000), frameWraps[between(0, 5)]);
            box.extendedBounds.y = box.bounds.y = between(0, 2500);
            frames.push_back(box);
        }
        for (int count = between(0, 5); count > 0; --count) {
            const int32_t left = between(-1000, 7000);
            objects.push_back(object(left, left + between(0, 3000), wraps[between(0, 5)], between(0, 1) == 1, between(0, 1) == 1,
                                     between(0, 1) == 1, between(0, 2500), between(0, 800)));
        }
        calculateTextAreas(band, frames, objects, areas);
        const int32_t right = std::max(band.right, band.left + 1);
        for (size_t index = 0; index < areas.size(); ++index) {
            EXPECT_LT(areas[index].left, areas[index].right);
            EXPECT_GE(areas[index].left, band.left);
            EXPECT_LE(areas[index].right, right);
            if (index > 0) {
                EXPECT_LE(areas[index - 1].right, areas[index].left);
            }
        }
        const auto clear = [&](const model::Rectangle& r) {
            const bool inBand = r.y < band.top + band.height && r.y + r.height > band.top && r.x < band.right && r.x + r.width > band.left;
            return !inBand || std::none_of(areas.begin(), areas.end(), [&](const TextArea& a) { return a.left < r.x + r.width && a.right > r.x; });
        };
        for (const FloatingObjectBox& box : objects) {
            if (box.wrapsText()) {
                EXPECT_TRUE(clear(box.extendedBounds));
            }
        }
        for (const ParagraphFrameBox& box : frames) {
            if (box.wrapType != FrameWrap::None) {
                EXPECT_TRUE(clear(box.extendedBounds));
            }
        }
    }
}

TEST(TextAreasTest, ControllerConvertsTheNarrowAreaLimitsAndKeepsOnlyWrappingObjects)
{
    // In document units (1/300 inch) the limits are 37 and 30.
    const auto converter = model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Document, 96);
    FloatingObjectsCurrentHorizontalPositionController controller(*converter, 2000);
    controller.addObject(object(36, 100));
    controller.addObject(object(200, 300, Wrap::None));
    EXPECT_FALSE(controller.isEmpty());
    std::vector<TextArea> areas;
    controller.textAreas(0, 1000, 1000, 50, areas);
    EXPECT_EQ(areas, (std::vector<TextArea>{{100, 1000}}));
    controller.clear();
    controller.addObject(object(37, 100));
    controller.addObject(object(130, 300));
    controller.textAreas(0, 1000, 1000, 50, areas);
    EXPECT_EQ(areas, (std::vector<TextArea>{{0, 37}, {100, 130}, {300, 1000}}));
    EXPECT_EQ(controller.columnBottom(), 2000);
}

} // namespace
} // namespace velmo::layout
