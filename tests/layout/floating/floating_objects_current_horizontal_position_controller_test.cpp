#include "layout/floating/floating_objects_current_horizontal_position_controller.h"

#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <memory>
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
