/*
 * Tests the stacking order of floating objects, the wrap and position presets, and how
 * FloatingObjectFormatting keeps its flags. The fixture appends anchors to the main story with
 * chosen z-order numbers and behind-document flags, then reads the numbers back in the same order.
 * Each expectation is therefore a list lined up with the input. ZOrderManager's operations take
 * that list and an index and rewrite the number of the chosen object. Where no free number lies in
 * between, they also rewrite the numbers of its neighbours.
 */
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/z_order_manager.h"
#include "model/story/piece_table.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmo::model {
namespace {

/// A story with floating objects numbered as given (story order = list order before sorting).
class ZOrderTest : public ::testing::Test {
protected:
    // Each number gets a new anchor at the end of the story, so list order is story order. behind
    // may be shorter than zOrders, and objects past its end stay in front. Both properties are
    // set, together with their Use flags, in one changeProperties call.
    std::vector<FloatingObject*> objectsWith(std::initializer_list<int32_t> zOrders, std::initializer_list<bool> behind = {})
    {
        std::vector<FloatingObject*> result;
        auto behindFlag = behind.begin();
        for (const int32_t zOrder : zOrders) {
            FloatingObjectAnchorRun& anchor = insertFloatingObjectAnchor(story(), story().documentEndLogPosition());
            // Short-circuiting stops the iterator from being read or advanced once the flags run
            // out.
            const bool isBehind = behindFlag != behind.end() && *behindFlag++;
            anchor.floatingObject().changeProperties([zOrder, isBehind](FloatingObjectFormatting& f) {
                f.set(&FloatingObjectInfo::zOrder, zOrder, UseFloatingObjectOption::UseZOrder);
                f.set(&FloatingObjectInfo::isBehindDoc, isBehind, UseFloatingObjectOption::UseIsBehindDoc);
            });
            result.push_back(&anchor.floatingObject());
        }
        return result;
    }
    // Reads each object's current number back, in list order.
    static std::vector<int32_t> zOrders(const std::vector<FloatingObject*>& objects)
    {
        std::vector<int32_t> result;
        for (const FloatingObject* floatingObject : objects)
            result.push_back(floatingObject->info().zOrder);
        return result;
    }
    PieceTable& story() { return document_.mainPieceTable(); }

    DocumentModel document_;
};

TEST_F(ZOrderTest, NewObjectsGoAboveTheOthers)
{
    // An empty story yields this starting number, and each new object goes 1024 above the highest.
    EXPECT_EQ(nextZOrder(story()), 251658240);
    objectsWith({251658240});
    EXPECT_EQ(nextZOrder(story()), 251658240 + 1024);
    // A lower number leaves the highest number, and so the next one, unchanged.
    objectsWith({-5});
    EXPECT_EQ(nextZOrder(story()), 251658240 + 1024);
}

TEST_F(ZOrderTest, StackingOperations)
{
    using Operation = std::function<void(const std::vector<FloatingObject*>&, int32_t)>;
    struct Case {
        const char* name;
        Operation operation;
        std::initializer_list<int32_t> before; // ascending: the list as the story gives it
        int32_t index;
        std::vector<int32_t> after;             // in the same list order
    };
    // Worked cases: bringForward on {10, 20, 21} at index 0 finds no free number between 20 and
    // 21, so the object takes 11 and its neighbour drops to 10. sendToBack on {0, 1, 2} has no
    // room below 0, so the other objects move up by one and the moved object takes 0.
    const Case cases[] = {
        {"bring to front", ZOrderManager::bringToFront, {10, 20, 30}, 0, {31, 20, 30}},
        {"bring to front of the top one does nothing", ZOrderManager::bringToFront, {10, 20, 30}, 2, {10, 20, 30}},
        {"bring forward past one neighbour", ZOrderManager::bringForward, {10, 20, 30}, 0, {21, 20, 30}},
        {"bring forward first trades places when the two above are one apart", ZOrderManager::bringForward, {10, 20, 21}, 0, {11, 10, 21}},
        {"send backward", ZOrderManager::sendBackward, {10, 20, 30}, 2, {10, 20, 19}},
        {"send backward trades places when the two below are one apart", ZOrderManager::sendBackward, {10, 11, 30}, 2, {10, 30, 29}},
        {"send backward of the bottom one does nothing", ZOrderManager::sendBackward, {10, 11, 30}, 0, {10, 11, 30}},
        {"send to back below the lowest", ZOrderManager::sendToBack, {10, 20, 30}, 2, {10, 20, 9}},
        {"send to back at zero pushes the lowest up", ZOrderManager::sendToBack, {0, 1, 2}, 2, {1, 2, 0}},
        {"send to back of the lowest raises the ones level with it", ZOrderManager::sendToBack, {5, 5, 5, 9}, 0, {5, 6, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps earlier anchors out of each list and out of the stacking.
        document_.clearDocument();
        const std::vector<FloatingObject*> list = objectsWith(c.before);
        c.operation(list, c.index);
        EXPECT_EQ(zOrders(list), c.after);
        expectSound(document_);
    }
}

TEST_F(ZOrderTest, StackingChangesAreUndoable)
{
    const std::vector<FloatingObject*> list = objectsWith({10, 20, 21});
    // This changes the numbers of two objects, yet a single undo restores both.
    ZOrderManager::bringForward(list, 0);
    EXPECT_EQ(zOrders(list), (std::vector<int32_t>{11, 10, 21}));
    document_.history().undo(); // one step
    EXPECT_EQ(zOrders(list), (std::vector<int32_t>{10, 20, 21}));
}

TEST_F(ZOrderTest, NormalizingNumbersEachLayerFromTheBottom)
{
    // The third and fifth objects are behind the text; the rest start in front.
    const std::vector<FloatingObject*> objects =
        objectsWith({0, 5, 8, 5, 3, 9, -4}, {false, false, true, false, true, false, false});
    normalizeZOrder(document_);
    // In front: 0, 5, 5, 9 become 0, 1, 2, 3. Behind: 3, 8, then the negative -4: 1, 2, 3.
    EXPECT_EQ(zOrders(objects), (std::vector<int32_t>{0, 1, 2, 2, 1, 3, 3}));
    // The last object, given -4 in front, ends up behind.
    const std::vector<bool> behind = {false, false, true, false, true, false, true};
    for (size_t index = 0; index < objects.size(); ++index)
        EXPECT_EQ(objects[index]->info().isBehindDoc, behind[index]) << index;
}

TEST_F(ZOrderTest, WrapAndPositionPresets)
{
    FloatingObject& floatingObject = *objectsWith({1}).front();
    // Square wrap lets text run on the left.
    applyTextWrapPreset(floatingObject, FloatingObjectTextWrapPreset::Square);
    EXPECT_TRUE(isTextWrapPresetActive(floatingObject, FloatingObjectTextWrapPreset::Square));
    EXPECT_TRUE(floatingObject.properties().canPutTextAtLeft());
    // Behind-text and in-front-of-text are told apart, and neither lets text run on the left.
    applyTextWrapPreset(floatingObject, FloatingObjectTextWrapPreset::BehindText);
    EXPECT_TRUE(isTextWrapPresetActive(floatingObject, FloatingObjectTextWrapPreset::BehindText));
    EXPECT_FALSE(isTextWrapPresetActive(floatingObject, FloatingObjectTextWrapPreset::InFrontOfText));
    EXPECT_FALSE(floatingObject.properties().canPutTextAtLeft());
    // A right and bottom position preset makes the horizontal position relative to the margin.
    applyPositionPreset(floatingObject, ShapeHorizontalAlignment::Right, ShapeVerticalAlignment::Bottom);
    EXPECT_EQ(floatingObject.info().horizontalPositionType, ShapeRelativeHorizontalPosition::Margin);
    EXPECT_EQ(floatingObject.info().verticalPositionAlignment, ShapeVerticalAlignment::Bottom);
}

TEST(FloatingObjectFormattingTest, SettingTheActualSizeDropsTheRelativeSize)
{
    // Setting an actual size clears the relative-width flag and sets the actual-size flag.
    FloatingObjectFormatting formatting;
    formatting.set(&FloatingObjectInfo::relativeWidth, FloatingObjectRelativeWidth{50000, FloatingObjectRelativeFromHorizontal::Page},
                   UseFloatingObjectOption::UseRelativeWidth);
    EXPECT_TRUE(formatting.uses(UseFloatingObjectOption::UseRelativeWidth));
    formatting.setActualSize({100, 200});
    EXPECT_FALSE(formatting.uses(UseFloatingObjectOption::UseRelativeWidth));
    EXPECT_TRUE(formatting.uses(UseFloatingObjectOption::UseActualSize));

    struct Case {
        FloatingObjectTextWrapType type;
        FloatingObjectTextWrapSide side;
        bool left;
        bool right;
        bool largest;
    };
    // Each row gives a wrap type and side, then whether text may go left or right and whether the
    // largest side is chosen. Largest permits both sides, TopAndBottom permits neither, and
    // Through on the right side permits only the right.
    const Case cases[] = {
        {FloatingObjectTextWrapType::Square, FloatingObjectTextWrapSide::Both, true, true, false},
        {FloatingObjectTextWrapType::Tight, FloatingObjectTextWrapSide::Left, true, false, false},
        {FloatingObjectTextWrapType::Through, FloatingObjectTextWrapSide::Right, false, true, false},
        {FloatingObjectTextWrapType::Square, FloatingObjectTextWrapSide::Largest, true, true, true},
        {FloatingObjectTextWrapType::TopAndBottom, FloatingObjectTextWrapSide::Both, false, false, false},
    };
    for (const Case& c : cases) {
        FloatingObjectFormatting wrap;
        wrap.set(&FloatingObjectInfo::textWrapType, c.type, UseFloatingObjectOption::UseTextWrapType);
        wrap.set(&FloatingObjectInfo::textWrapSide, c.side, UseFloatingObjectOption::UseTextWrapSide);
        EXPECT_EQ(wrap.canPutTextAtLeft(), c.left);
        EXPECT_EQ(wrap.canPutTextAtRight(), c.right);
        EXPECT_EQ(wrap.putTextAtLargestSide(), c.largest);
    }
}

} // namespace
} // namespace velmo::model
