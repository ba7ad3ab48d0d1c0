#include "layout/pages/floating_objects_layout.h"

#include "layout/layout_test_support.h"
#include "layout/pages/document_formatter.h"
#include "layout/pages/document_layout_dump.h"
#include "model/pictures/floating_object.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/paragraph_frames.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/picture_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;
using O = model::UseFloatingObjectOption;

/// Words of four letters (400 wide, spaces 50) in a column from x 1000 to 3000, rows 200 high from
/// y 1000: four words to a row.
class FloatingObjectsLayoutTest : public ::testing::Test {
protected:
    FloatingObjectsLayoutTest() : fixture_(2000, 2000) {}

    static std::u16string words(int count)
    {
        std::u16string text;
        for (int word = 0; word < count; ++word) {
            if (word > 0)
                text += u' ';
            text.append(4, static_cast<char16_t>(u'a' + word % 26));
        }
        return text;
    }

    /// A 600 x 600 picture with square wrapping at (x, y) on the page, anchored at `anchor`.
    model::FloatingObjectAnchorRun& squarePicture(DocumentLogPosition anchor, int32_t x, int32_t y,
                                                  model::FloatingObjectTextWrapType wrap = model::FloatingObjectTextWrapType::Square)
    {
        model::FloatingObjectAnchorRun& run =
            model::insertFloatingPicture(fixture_.story(), anchor, *model::pngPicture(fixture_.document(), 40, 40));
        run.floatingObject().changeProperties([&](model::FloatingObjectFormatting& f) {
            f.setActualSize({600, 600});
            f.set(&model::FloatingObjectInfo::textWrapType, wrap, O::UseTextWrapType);
            f.set(&model::FloatingObjectInfo::horizontalPositionType, model::ShapeRelativeHorizontalPosition::Page,
                  O::UseHorizontalPositionType);
            f.set(&model::FloatingObjectInfo::horizontalPositionAlignment, model::ShapeHorizontalAlignment::None,
                  O::UseHorizontalPositionAlignment);
            f.set(&model::FloatingObjectInfo::verticalPositionType, model::ShapeRelativeVerticalPosition::Page, O::UseVerticalPositionType);
            f.set(&model::FloatingObjectInfo::offset, model::Point{x, y}, O::UseOffset);
        });
        return run;
    }

    /// The right edge of each row's last word on the first page.
    std::vector<int32_t> textRights()
    {
        layout_ = fixture_.layOut();
        std::vector<int32_t> rights;
        forEachRow(layout_.pages.front(), [&](const Row& row) {
            int32_t right = row.bounds.x;
            for (const Box& box : row.boxes) {
                if (box.kind == BoxKind::Text)
                    right = std::max(right, box.bounds.x + box.bounds.width);
            }
            rights.push_back(right);
        });
        return rights;
    }

    LayoutFixture fixture_;
    DocumentLayout layout_;
};

TEST_F(FloatingObjectsLayoutTest, RowsBesideASquarePictureStopBeforeItAndRowsBelowTakeTheWholeColumn)
{
    fixture_.write({words(40)});
    squarePicture(DocumentLogPosition(0), 2400, 1400);
    const std::vector<int32_t> rights = textRights();
    ASSERT_GE(rights.size(), 8u);
    EXPECT_EQ(rights[0], 2750) << "above the picture: four words";
    EXPECT_EQ(rights[1], 2750);
    for (size_t row = 2; row < 5; ++row)
        EXPECT_LE(rights[row], 2400) << "row " << row << " stands beside the picture";
    EXPECT_EQ(rights[5], 2750) << "below it the whole column again";
    ASSERT_EQ(layout_.pages.front().floatingObjects.size(), 1u);
    EXPECT_EQ(layout_.pages.front().floatingObjects.front().bounds, (model::Rectangle{2400, 1400, 600, 600}));
}

TEST_F(FloatingObjectsLayoutTest, APictureInFrontOfTheTextTakesNoRoom)
{
    fixture_.write({words(40)});
    squarePicture(DocumentLogPosition(0), 2400, 1400, model::FloatingObjectTextWrapType::None);
    for (const int32_t right : textRights())
        EXPECT_EQ(right, 2750);
}

TEST_F(FloatingObjectsLayoutTest, AnObjectAnchoredLaterButPlacedHigherMakesTheRowsAboveFlowAgain)
{
    fixture_.write({words(24), words(8)});
    // Anchored in the second paragraph, placed beside the first one's rows.
    squarePicture(fixture_.story().paragraph(ParagraphIndex(1)).logPosition(), 2400, 1200);
    const std::vector<int32_t> rights = textRights();
    ASSERT_GE(rights.size(), 4u);
    EXPECT_EQ(rights[0], 2750);
    EXPECT_LE(rights[1], 2400) << "a row of the first paragraph laid again beside the picture";
    EXPECT_LE(rights[3], 2400);
}

TEST_F(FloatingObjectsLayoutTest, AnEditOnAPageWithObjectsGivesTheLayoutFromScratch)
{
    fixture_.write({words(12), words(24), words(8), words(40)});
    squarePicture(fixture_.story().paragraph(ParagraphIndex(2)).logPosition(), 2400, 1200);
    DocumentFormatter incremental(fixture_.document(), fixture_.measurer());
    incremental.format();
    model::PieceTable& story = fixture_.story();
    story.insertText(story.paragraph(ParagraphIndex(1)).logPosition(), words(6) + u" ");
    incremental.boxCache().invalidate(ParagraphIndex(1));
    incremental.resetFrom(ParagraphIndex(1));
    while (incremental.formatNextRow()) {
    }
    DocumentFormatter scratch(fixture_.document(), fixture_.measurer());
    EXPECT_EQ(dumpLayoutJson(incremental.layout(), story), dumpLayoutJson(scratch.format(), story));
}

/// A frame 1000 wide standing at the column's left from the paragraph's top, with `wrap`.
model::ParagraphFrameFormatting frameOfWidth(int32_t width, model::ParagraphFrameTextWrapType wrap)
{
    using F = model::UseParagraphFrameOption;
    model::ParagraphFrameFormatting frame;
    frame.set(&model::ParagraphFrameFormattingInfo::width, width, F::UseWidth);
    frame.set(&model::ParagraphFrameFormattingInfo::textWrapType, wrap, F::UseTextWrapType);
    frame.set(&model::ParagraphFrameFormattingInfo::verticalPositionType, model::ParagraphFrameVerticalPositionType::Paragraph,
              F::UseVerticalPositionType);
    return frame;
}

TEST_F(FloatingObjectsLayoutTest, FramedParagraphsStandInTheirFrameAndTheTextAfterFlowsBesideIt)
{
    fixture_.write({u"aaaa bbbb", u"cccc", words(12)});
    model::PieceTable& story = fixture_.story();
    for (const int32_t paragraph : {0, 1})
        model::setFrameProperties(story.paragraph(ParagraphIndex(paragraph)), frameOfWidth(1000, model::ParagraphFrameTextWrapType::Around));
    layout_ = fixture_.layOut();
    const Page& page = layout_.pages.front();
    ASSERT_EQ(page.frames.size(), 1u) << "paragraphs with the same frame share it";
    const ParagraphFrameArea& frame = page.frames.front();
    EXPECT_EQ(frame.lastParagraphIndex, ParagraphIndex(1));
    ASSERT_EQ(frame.area.columns.front().rows.size(), 2u) << "a row for each paragraph, 1000 wide";
    EXPECT_EQ(frame.box.contentBounds.x, 1000);
    EXPECT_EQ(frame.box.contentBounds.height, 400);
    std::vector<const Row*> rows;
    forEachRow(page, [&](const Row& row) { rows.push_back(&row); });
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]->paragraphIndex, ParagraphIndex(2)) << "the framed paragraphs take no rows of the column";
    EXPECT_GE(rows[0]->boxes.front().bounds.x, 2000) << "beside the frame";
    EXPECT_GE(rows[1]->boxes.front().bounds.x, 2000);
    EXPECT_EQ(rows[2]->boxes.front().bounds.x, 1000) << "below it the whole column";

    for (const int32_t paragraph : {0, 1})
        model::setFrameProperties(story.paragraph(ParagraphIndex(paragraph)), frameOfWidth(1000, model::ParagraphFrameTextWrapType::None));
    layout_ = fixture_.layOut();
    std::vector<const Row*> unwrapped;
    forEachRow(layout_.pages.front(), [&](const Row& row) { unwrapped.push_back(&row); });
    EXPECT_EQ(unwrapped.front()->boxes.front().bounds.x, 1000) << "a frame that does not wrap takes no room";
}

TEST_F(FloatingObjectsLayoutTest, AnEditAfterAFrameGivesTheLayoutFromScratch)
{
    fixture_.write({words(8), u"framed", words(30), words(30)});
    model::PieceTable& story = fixture_.story();
    model::setFrameProperties(story.paragraph(ParagraphIndex(1)), frameOfWidth(800, model::ParagraphFrameTextWrapType::Around));
    DocumentFormatter incremental(fixture_.document(), fixture_.measurer());
    incremental.format();
    story.insertText(story.paragraph(ParagraphIndex(2)).logPosition(), words(5) + u" ");
    incremental.boxCache().invalidate(ParagraphIndex(2));
    incremental.resetFrom(ParagraphIndex(2));
    while (incremental.formatNextRow()) {
    }
    DocumentFormatter scratch(fixture_.document(), fixture_.measurer());
    EXPECT_EQ(dumpLayoutJson(incremental.layout(), story), dumpLayoutJson(scratch.format(), story));
    EXPECT_EQ(incremental.layout().pages.front().frames.size(), 1u);
}

} // namespace
} // namespace velmo::layout
