#include "layout/final/paragraph_alignment_calculator.h"
#include "layout/floating/floating_objects_current_horizontal_position_controller.h"
#include "layout/formatter/column_host.h"
#include "layout/formatter/floating_object_anchor_observer.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "layout/layout_test_support.h"
#include "model/pictures/picture_editing.h"
#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace velmo::layout {
namespace {

/// One endless column from y 1000 down, from x 1000 to 4000, on paper whose right edge is at 5000.
class RowsOnlyColumn final : public IColumnHost {
public:
    [[nodiscard]] int32_t columnTop() const override { return 1000; }
    [[nodiscard]] int32_t columnLeft() const override { return 1000; }
    [[nodiscard]] int32_t columnRight() const override { return 4000; }
    [[nodiscard]] int32_t pageRight() const override { return 5000; }
    [[nodiscard]] int32_t rowCount() const override { return static_cast<int32_t>(rows.size()); }
    Row& addRow(Row&& row) override { return rows.emplace_back(std::move(row)); }
    [[nodiscard]] Row* lastRow() override { return rows.empty() ? nullptr : &rows.back(); }
    void startNextPage() override {}
    void startNextColumn() override {}

    std::vector<Row> rows;
};

/// Thirty words of three letters (300 wide, spaces 50) in a column from x 1000 to 4000, rows 200
/// high from y 1000: eight words fill a row.
class RowsBesideFloatingObjectsTest : public ::testing::Test {
protected:
    RowsBesideFloatingObjectsTest()
    {
        std::u16string text;
        for (int word = 0; word < 30; ++word) {
            if (word > 0)
                text += u' ';
            text.append(3, static_cast<char16_t>(u'a' + word % 26));
        }
        fixture_.write({text});
    }

    [[nodiscard]] static FloatingObjectBox object(model::Rectangle bounds, model::FloatingObjectTextWrapType wrap)
    {
        FloatingObjectBox box;
        box.bounds = box.extendedBounds = bounds;
        box.wrapType = wrap;
        box.canPutTextAtLeft = box.canPutTextAtRight = true;
        return box;
    }

    /// Lays the paragraph out around `objects`, telling `observer` of the anchors met.
    void layOut(const std::vector<FloatingObjectBox>& objects, IFloatingObjectAnchorObserver* observer = nullptr)
    {
        DocumentFormatter formatter(fixture_.document(), fixture_.measurer());
        for (const FloatingObjectBox& box : objects)
            areas_.addObject(box);
        RowsController rows(column_, fixture_.measurer(), formatter.converter());
        rows.setTextAreasSource(&areas_);
        ParagraphBoxFormatter paragraphs(rows, fixture_.measurer(), nullptr);
        paragraphs.setAnchorObserver(observer);
        paragraphs.beginParagraph(formatter.paragraphBoxes(ParagraphIndex(0)), formatter.paragraphSettings(ParagraphIndex(0), 1000, 4000));
        while (paragraphs.formatNextRow() != FormattingProcess::Finish) {
        }
    }

    [[nodiscard]] static int32_t textRight(const Row& row)
    {
        int32_t right = row.bounds.x;
        for (const Box& box : row.boxes) {
            if (isVisibleBox(box.kind))
                right = std::max(right, box.bounds.x + box.bounds.width);
        }
        return right;
    }

    [[nodiscard]] static int32_t visibleBoxCount(const Row& row)
    {
        return static_cast<int32_t>(std::count_if(row.boxes.begin(), row.boxes.end(), [](const Box& box) { return isVisibleBox(box.kind); }));
    }

    /// Whether a visible box of the row covers some of left..right.
    [[nodiscard]] static bool textCovers(const Row& row, int32_t left, int32_t right)
    {
        return std::any_of(row.boxes.begin(), row.boxes.end(), [&](const Box& box) {
            return isVisibleBox(box.kind) && box.bounds.x < right && box.bounds.x + box.bounds.width > left;
        });
    }

    testing::LayoutFixture fixture_{3000, 4000};
    RowsOnlyColumn column_;
    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_ =
        model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    FloatingObjectsCurrentHorizontalPositionController areas_{*converter_, 5000};
};

/// Places a square object at the column's right, level with the row of the first anchor met.
class PlaceObjectBesideItsAnchor final : public IFloatingObjectAnchorObserver {
public:
    explicit PlaceObjectBesideItsAnchor(FloatingObjectsCurrentHorizontalPositionController& areas) : areas_(areas) {}

    bool anchorReached(const Box&, int32_t x, int32_t rowTop) override
    {
        anchorXs.push_back(x);
        if (placed_)
            return false;
        placed_ = true;
        FloatingObjectBox box;
        box.bounds = box.extendedBounds = {3000, rowTop, 1000, 500};
        box.wrapType = model::FloatingObjectTextWrapType::Square;
        box.canPutTextAtLeft = box.canPutTextAtRight = true;
        areas_.addObject(box);
        return true;
    }

    std::vector<int32_t> anchorXs;

private:
    FloatingObjectsCurrentHorizontalPositionController& areas_;
    bool placed_ = false;
};

TEST_F(RowsBesideFloatingObjectsTest, RowsBesideASquareObjectOnTheRightAreNarrowerAndRowsBelowAreFull)
{
    // The object stands at the column's right, 3000..4000, from y 1000 to 1500.
    layOut({object({3000, 1000, 1000, 500}, model::FloatingObjectTextWrapType::Square)});
    const auto& rows = column_.rows;
    ASSERT_EQ(rows.size(), 5u);
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[index].bounds.y, 1000 + 200 * static_cast<int32_t>(index));
        EXPECT_EQ(visibleBoxCount(rows[index]), 5);
        EXPECT_LE(textRight(rows[index]), 3000);
        EXPECT_EQ(rows[index].innerBoxRanges, (std::vector<RowPart>{{0, 1000, 3000}}));
    }
    EXPECT_EQ(rows[3].bounds.y, 1600);
    EXPECT_EQ(visibleBoxCount(rows[3]), 8);
    EXPECT_GT(textRight(rows[3]), 3000);
    EXPECT_TRUE(rows[3].innerBoxRanges.empty());
    EXPECT_EQ(visibleBoxCount(rows[4]), 7);
}

TEST_F(RowsBesideFloatingObjectsTest, ObjectInTheMiddleSplitsRowsIntoTwoPartsTheFinalPassKeeps)
{
    // The object stands at 2000..2500 from y 1000 to 1300: two rows go round it.
    layOut({object({2000, 1000, 500, 300}, model::FloatingObjectTextWrapType::Square)});
    auto& rows = column_.rows;
    ASSERT_GE(rows.size(), 3u);
    for (size_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Row& row = rows[index];
        ASSERT_EQ(row.innerBoxRanges.size(), 2u);
        EXPECT_EQ(row.innerBoxRanges[0], (RowPart{0, 1000, 2000}));
        // Three words fill the first part exactly, four the second.
        EXPECT_EQ(row.innerBoxRanges[1], (RowPart{6, 2500, 4000}));
        EXPECT_EQ(row.boxes[6].bounds.x, 2500);
        EXPECT_EQ(visibleBoxCount(row), 7);
        EXPECT_FALSE(textCovers(row, 2000, 2500));

        for (const model::ParagraphAlignment alignment : {model::ParagraphAlignment::Left, model::ParagraphAlignment::Justify}) {
            ParagraphAlignmentCalculatorBase::getAlignmentCalculator(alignment).alignRow(row);
            EXPECT_FALSE(textCovers(row, 2000, 2500));
            EXPECT_EQ(row.boxes[6].bounds.x, 2500);
        }
        // Justified, the second part's text ends at its right edge.
        EXPECT_EQ(textRight(row), 4000);
    }
    EXPECT_TRUE(rows[2].innerBoxRanges.empty());
    EXPECT_EQ(visibleBoxCount(rows[2]), 8);
}

TEST_F(RowsBesideFloatingObjectsTest, TextNeverStandsBesideATopAndBottomObject)
{
    layOut({object({2000, 1000, 500, 500}, model::FloatingObjectTextWrapType::TopAndBottom)});
    const auto& rows = column_.rows;
    ASSERT_FALSE(rows.empty());
    // The first row moves down until its band clears the object.
    EXPECT_EQ(rows[0].bounds.y, 1500);
    EXPECT_EQ(visibleBoxCount(rows[0]), 8);
}

TEST_F(RowsBesideFloatingObjectsTest, ObjectsInFrontOfOrBehindTheTextTakeNoWidth)
{
    layOut({object({2000, 1000, 500, 500}, model::FloatingObjectTextWrapType::None)});
    const auto& rows = column_.rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].bounds.y, 1000);
    EXPECT_EQ(visibleBoxCount(rows[0]), 8);
    EXPECT_TRUE(rows[0].innerBoxRanges.empty());
}

TEST_F(RowsBesideFloatingObjectsTest, AnchorPlacesItsObjectAndItsRowIsLaidAgainAroundIt)
{
    // The anchor follows the first word: the row already holds text when the object appears.
    model::insertFloatingObjectAnchor(fixture_.story(), DocumentLogPosition(3));
    PlaceObjectBesideItsAnchor observer(areas_);
    layOut({}, &observer);
    // Met once, then again when its row is laid again; both times right after the first word.
    EXPECT_EQ(observer.anchorXs, (std::vector<int32_t>{1300, 1300}));
    const auto& rows = column_.rows;
    ASSERT_EQ(rows.size(), 5u);
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(visibleBoxCount(rows[index]), 5);
        EXPECT_LE(textRight(rows[index]), 3000);
    }
    EXPECT_GT(textRight(rows[3]), 3000);
}

} // namespace
} // namespace velmo::layout
