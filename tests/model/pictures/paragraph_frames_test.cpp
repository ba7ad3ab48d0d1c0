/*
 * Tests paragraph frames: how a paragraph's frame formatting is merged from its own settings, its
 * style and the style's parents. It also checks when frame formatting counts as a real frame and
 * when two consecutive frames can share one. The fixture builds a two-paragraph story and a Framed
 * style whose frame has x 100 and width 2000. Tests then attach that style or own settings to
 * paragraphs and query them through the free functions.
 */
#include "core/editor_exception.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/paragraph_frames.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/text_box_content_type.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_style.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

using O = UseParagraphFrameOption;

// Sets all four fields with their use options, so a zero height and the Auto rule are marked as
// set rather than left unset.
ParagraphFrameFormatting frameWith(int32_t x, int32_t width, int32_t height = 0,
                                   ParagraphFrameHorizontalRule rule = ParagraphFrameHorizontalRule::Auto)
{
    ParagraphFrameFormatting frame;
    frame.set(&ParagraphFrameFormattingInfo::x, x, O::UseX);
    frame.set(&ParagraphFrameFormattingInfo::width, width, O::UseWidth);
    frame.set(&ParagraphFrameFormattingInfo::height, height, O::UseHeight);
    frame.set(&ParagraphFrameFormattingInfo::horizontalRule, rule, O::UseHorizontalRule);
    return frame;
}

class ParagraphFramesTest : public ::testing::Test {
protected:
    ParagraphFramesTest()
    {
        // The carriage return splits the text, so paragraph 0 holds one and paragraph 1 holds two.
        story().insertPlainText(DocumentLogPosition(0), u"one\rtwo");
        auto framed = std::make_unique<ParagraphStyle>(document_, u"Framed");
        framedStyle_ = document_.styles().addParagraphStyle(std::move(framed));
        setFrameProperties(style(), frameWith(100, 2000));
    }
    PieceTable& story() { return document_.mainPieceTable(); }
    Paragraph& paragraph(int32_t index) { return story().paragraph(ParagraphIndex(index)); }
    ParagraphStyle& style() { return document_.styles().paragraphStyles()[framedStyle_]; }

    DocumentModel document_;
    int32_t framedStyle_ = 0;
};

TEST_F(ParagraphFramesTest, AParagraphTakesItsStylesFrameUnlessMarkedFrameless)
{
    story().setParagraphStyleIndex(ParagraphIndex(0), framedStyle_);
    // The frame comes from the style alone, so the paragraph has merged frame properties without
    // having its own.
    ASSERT_TRUE(hasParagraphFrame(paragraph(0)));
    EXPECT_EQ(mergedFrameProperties(paragraph(0))->info().width, 2000);
    EXPECT_FALSE(hasFrameProperties(paragraph(0)));

    // Marking the paragraph frameless hides the style's frame too; the change is recorded in
    // history, so one undo brings the frame back.
    setDefaultFrameProperties(paragraph(0));
    EXPECT_FALSE(hasMergedFrameProperties(paragraph(0)));
    EXPECT_FALSE(hasParagraphFrame(paragraph(0)));
    document_.history().undo();
    EXPECT_TRUE(hasParagraphFrame(paragraph(0)));
}

TEST_F(ParagraphFramesTest, OwnSettingsWinOverTheStylesAndTheParents)
{
    auto child = std::make_unique<ParagraphStyle>(document_, u"Framed child");
    const int32_t childIndex = document_.styles().addParagraphStyle(std::move(child));
    ParagraphStyle& childStyle = document_.styles().paragraphStyles()[childIndex];
    childStyle.setParent(&style());
    ParagraphFrameFormatting childFrame;
    childFrame.set(&ParagraphFrameFormattingInfo::x, 500, O::UseX);
    setFrameProperties(childStyle, childFrame);
    // The child's x of 500 overrides the parent's 100, while the width of 2000 is inherited.
    const std::optional<ParagraphFrameFormatting> merged = mergedFrameProperties(childStyle);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->info().x, 500);
    EXPECT_EQ(merged->info().width, 2000);

    story().setParagraphStyleIndex(ParagraphIndex(1), childIndex);
    ParagraphFrameFormatting own;
    own.set(&ParagraphFrameFormattingInfo::width, 3000, O::UseWidth);
    // The paragraph's own width of 3000 beats the style chain, and x still comes from the child
    // style.
    setFrameProperties(paragraph(1), own);
    EXPECT_EQ(mergedFrameProperties(paragraph(1))->info().width, 3000);
    EXPECT_EQ(mergedFrameProperties(paragraph(1))->info().x, 500);

    // Querying a deleted style must throw an EditorException with this message.
    document_.styles().deleteParagraphStyle(childStyle);
    try {
        (void)mergedFrameProperties(childStyle);
        FAIL();
    } catch (const core::EditorException& error) {
        EXPECT_STREQ(error.what(), "Error: using deleted style");
    }
}

TEST_F(ParagraphFramesTest, SplittingAFramedParagraphKeepsTheFrameOnBothParts)
{
    setFrameProperties(paragraph(0), frameWith(0, 1500));
    // A paragraph break at position 1 splits one into two framed paragraphs; two becomes paragraph
    // 2 and stays without a frame.
    story().insertParagraph(DocumentLogPosition(1));
    EXPECT_TRUE(hasFrameProperties(paragraph(0)));
    EXPECT_TRUE(hasFrameProperties(paragraph(1)));
    EXPECT_FALSE(hasFrameProperties(paragraph(2)));
    expectSound(document_);
}

TEST_F(ParagraphFramesTest, NoFrameInATextBox)
{
    FloatingObjectAnchorRun& anchor = insertTextBox(story(), DocumentLogPosition(0));
    PieceTable& box = static_cast<const TextBoxFloatingObjectContent&>(anchor.content()).textBox().pieceTable();
    Paragraph& inside = box.paragraph(ParagraphIndex(0));
    setFrameProperties(inside, frameWith(100, 1000));
    EXPECT_TRUE(hasMergedFrameProperties(inside));
    // Inside a text box the frame properties are stored and merged, but actualFrameProperties
    // yields nothing.
    EXPECT_FALSE(actualFrameProperties(inside).has_value());
}

TEST(ParagraphFrameFormattingTest, WhatMakesARealFrame)
{
    struct Case {
        const char* name;
        ParagraphFrameFormatting frame;
        bool isFrame;
    };
    ParagraphFrameFormatting paragraphPositioned;
    paragraphPositioned.set(&ParagraphFrameFormattingInfo::verticalPositionType, ParagraphFrameVerticalPositionType::Paragraph,
                            O::UseVerticalPositionType);
    ParagraphFrameFormatting centred;
    centred.set(&ParagraphFrameFormattingInfo::horizontalPositionAlignment, ParagraphFrameHorizontalPositionAlignment::Center,
                O::UseHorizontalPositionAlignment);
    // A height alone with the Auto rule is not a frame. An exact height, a width, an x, a
    // paragraph-relative vertical position or a horizontal alignment each make one.
    const Case cases[] = {
        {"nothing set", ParagraphFrameFormatting{}, false},
        {"a height with the automatic rule", frameWith(0, 0, 500), false},
        {"an exact height", frameWith(0, 0, 500, ParagraphFrameHorizontalRule::Exact), true},
        {"a width", frameWith(0, 100), true},
        {"a horizontal place", frameWith(10, 0), true},
        {"placed from the paragraph", paragraphPositioned, true},
        {"centred", centred, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isParagraphFrame(c.frame), c.isFrame);
    }
}

TEST(ParagraphFrameFormattingTest, ConsecutiveFramesShareOneWhenTheirSettingsAgree)
{
    using R = ParagraphFrameHorizontalRule;
    // With the Auto rule heights may differ; with Exact they must match; different rules or
    // different x positions never merge.
    EXPECT_TRUE(canMergeFrames(frameWith(10, 100, 200, R::Auto), frameWith(10, 100, 900, R::Auto)));
    EXPECT_FALSE(canMergeFrames(frameWith(10, 100, 200, R::Exact), frameWith(10, 100, 900, R::Exact)));
    EXPECT_TRUE(canMergeFrames(frameWith(10, 100, 200, R::Exact), frameWith(10, 100, 200, R::Exact)));
    EXPECT_FALSE(canMergeFrames(frameWith(10, 100, 200, R::Auto), frameWith(10, 100, 200, R::AtLeast)));
    EXPECT_FALSE(canMergeFrames(frameWith(10, 100), frameWith(20, 100)));
}

} // namespace
} // namespace velmo::model
