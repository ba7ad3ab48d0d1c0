#include "layout/floating/floating_object_size_and_position_controller.h"

#include "model/document_model.h"
#include "model/model_test_support.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/picture_test_support.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/piece_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmo::layout {
namespace {

using model::FloatingObjectFormatting;
using model::FloatingObjectInfo;
using model::UseFloatingObjectOption;

/// A text box as the Text Box command makes it (2880 x 1440, centred in the column, at the
/// paragraph's top, outlined 10 twips in black, inner margins 144 and 72) in a column 1000..7000
/// on a row whose top is 3000.
class FloatingObjectSizeAndPositionControllerTest : public ::testing::Test {
protected:
    FloatingObjectSizeAndPositionControllerTest()
    {
        model::appendParagraphs(document_.mainPieceTable(), {u"text"});
        placement_.pageBounds = {0, 0, 8000, 10000};
        placement_.pageClientBounds = {1000, 1000, 6000, 8000};
        placement_.columnBounds = {1000, 1000, 6000, 8000};
        placement_.currentRowTop = 3000;
    }

    model::DocumentModel document_{nullptr, &model::testCodec()};
    FloatingObjectPlacementInfo placement_;
    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_ =
        model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
};

TEST_F(FloatingObjectSizeAndPositionControllerTest, TextBoxBoxHasOutlineInnerMarginsAndWrapDistances)
{
    model::FloatingObjectAnchorRun& anchor = model::insertTextBox(document_.mainPieceTable(), DocumentLogPosition(0));
    anchor.floatingObject().changeProperties([](FloatingObjectFormatting& f) {
        f.set(&FloatingObjectInfo::leftDistance, 100, UseFloatingObjectOption::UseLeftDistance);
        f.set(&FloatingObjectInfo::rightDistance, 200, UseFloatingObjectOption::UseRightDistance);
        f.set(&FloatingObjectInfo::topDistance, 50, UseFloatingObjectOption::UseTopDistance);
        f.set(&FloatingObjectInfo::textWrapType, model::FloatingObjectTextWrapType::Square, UseFloatingObjectOption::UseTextWrapType);
        f.set(&FloatingObjectInfo::textWrapSide, model::FloatingObjectTextWrapSide::Largest, UseFloatingObjectOption::UseTextWrapSide);
    });
    const FloatingObjectSizeAndPositionController controller(*converter_);
    const FloatingObjectBox box = controller.createBox(anchor.floatingObject(), RunIndex(0), ParagraphIndex(0), placement_);

    EXPECT_EQ(box.bounds, (model::Rectangle{2550, 2990, 2900, 1460}));
    EXPECT_EQ(box.contentBounds, (model::Rectangle{2704, 3072, 2592, 1296}));
    EXPECT_EQ(box.extendedBounds, (model::Rectangle{2450, 2940, 3200, 1510}));
    EXPECT_TRUE(box.isTextBox);
    EXPECT_TRUE(box.wrapsText());
    EXPECT_TRUE(box.canPutTextAtLeft);
    EXPECT_TRUE(box.canPutTextAtRight);
    EXPECT_TRUE(box.putTextAtLargestSide);
    EXPECT_EQ(box.zOrder, anchor.floatingObjectInfo().zOrder);
    EXPECT_FALSE(box.isBehindDoc);
    EXPECT_EQ(box.anchorParagraphIndex, ParagraphIndex(0));
}

TEST_F(FloatingObjectSizeAndPositionControllerTest, ObjectInFrontOfTextWrapsNothing)
{
    model::FloatingObjectAnchorRun& anchor = model::insertFloatingObjectAnchor(document_.mainPieceTable(), DocumentLogPosition(0));
    anchor.floatingObject().changeProperties([](FloatingObjectFormatting& f) {
        f.setActualSize({1000, 500});
        f.set(&FloatingObjectInfo::isBehindDoc, true, UseFloatingObjectOption::UseIsBehindDoc);
        f.set(&FloatingObjectInfo::offset, model::Point{300, 400}, UseFloatingObjectOption::UseOffset);
    });
    const FloatingObjectSizeAndPositionController controller(*converter_);
    const FloatingObjectBox box = controller.createBox(anchor.floatingObject(), RunIndex(0), ParagraphIndex(0), placement_);

    // No outline colour: the shape does not grow; no distances: the extended bounds are the bounds.
    EXPECT_EQ(box.bounds, (model::Rectangle{300, 400, 1000, 500}));
    EXPECT_EQ(box.extendedBounds, box.bounds);
    EXPECT_EQ(box.contentBounds, box.bounds);
    EXPECT_TRUE(box.isBehindDoc);
    EXPECT_FALSE(box.wrapsText());
    EXPECT_FALSE(box.canPutTextAtLeft);
    EXPECT_FALSE(box.canPutTextAtRight);
}

} // namespace
} // namespace velmo::layout
