#include "layout/pages/layout_field_update.h"

#include "layout/pages/document_layout_service.h"
#include "layout/layout_test_support.h"
#include "model/fields/field_test_support.h"
#include "model/sections/section_properties.h"
#include "model/styles/document_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;

/// The fixture's pages hold ten rows of 200 twips: a column 2000 high.
class LayoutFieldUpdateTest : public ::testing::Test {
protected:
    /// Writes the paragraphs (field markup, see appendFieldMarkup) in the fixture's 10 pt,
    /// single-spaced text.
    void write(const std::vector<std::u16string>& paragraphs)
    {
        std::u16string markup;
        for (const std::u16string& paragraph : paragraphs)
            markup += (markup.empty() ? u"" : u"\n") + paragraph;
        model::appendFieldMarkup(story(), markup);
        const int32_t length = story().documentEndLogPosition().value() + 1;
        story().applyCharacterFormatting(DocumentLogPosition(0), length, model::doubleFontSizeModifier(20));
        fixture_.formatParagraphs(0, story().paragraphCount() - 1, [](model::ParagraphProperties& properties) {
            properties.setLineSpacingType(model::ParagraphLineSpacing::Single);
            properties.setSpacingAfter(0);
            properties.setSpacingBefore(0);
        });
    }

    /// The index of the paragraph whose text is `text`.
    [[nodiscard]] ParagraphIndex paragraphOf(std::u16string_view text) const
    {
        for (int32_t index = 0; index < story().paragraphCount(); ++index) {
            const model::Paragraph& paragraph = story().paragraph(ParagraphIndex(index));
            if (story().plainText(paragraph.firstRunIndex(), paragraph.lastRunIndex() - 1) == text)
                return ParagraphIndex(index);
        }
        ADD_FAILURE() << "no paragraph reads as given";
        return ParagraphIndex(0);
    }

    void makeHeading(std::u16string_view text, int32_t level)
    {
        story().setParagraphStyleIndex(paragraphOf(text), fixture_.document().styles().headingParagraphStyle(level));
    }

    /// The lines the story shows, fields by their results.
    [[nodiscard]] std::vector<std::u16string> shownLines() const
    {
        std::vector<std::u16string> lines;
        std::u16string line;
        for (const char16_t character : model::shownText(story()) + u'\r') {
            if (character != u'\r') {
                line += character;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }

    /// The ordinal of the page the paragraph `text` begins on in `layout`.
    [[nodiscard]] int32_t pageOf(const DocumentLayout& layout, std::u16string_view text) const
    {
        const DocumentLayoutService pages(layout, story());
        return pages.pageNumber(story(), story().paragraph(paragraphOf(text)).logPosition()).value_or(-1);
    }

    [[nodiscard]] DocumentLayout updateFields()
    {
        return updateFieldsWithLayout(fixture_.document(), [this] {
            ++layouts_;
            return fixture_.layOut();
        });
    }

    [[nodiscard]] model::PieceTable& story() const { return fixture_.story(); }

    LayoutFixture fixture_{4000, 2000};
    int layouts_ = 0;
};

TEST_F(LayoutFieldUpdateTest, TableOfContentsTakesThePagesItsOwnGrowthMovesTheHeadingsTo)
{
    // Before the update the table is one empty row, and Beta ends page 1; the three entries push
    // it to page 2, so only a second pass finds its page.
    std::vector<std::u16string> paragraphs = {u"{TOC \\o \"1-3\"|}", u"Alpha"};
    paragraphs.insert(paragraphs.end(), 6, u"x");
    paragraphs.push_back(u"Beta");
    paragraphs.insert(paragraphs.end(), 12, u"y");
    paragraphs.push_back(u"Gamma");
    paragraphs.push_back(u"Page {PAGE|} of {NUMPAGES|}, target on {PAGEREF target|}");
    paragraphs.insert(paragraphs.end(), 10, u"z");
    paragraphs.push_back(u"Target");
    write(paragraphs);
    makeHeading(u"Alpha", 1);
    makeHeading(u"Beta", 2);
    makeHeading(u"Gamma", 1);
    const DocumentLayoutService before(fixture_.layOut(), story());
    ASSERT_EQ(before.pageNumber(story(), story().paragraph(paragraphOf(u"Beta")).logPosition()), 1);
    const model::Paragraph& target = story().paragraph(paragraphOf(u"Target"));
    story().createBookmark(target.logPosition(), target.length() - 1, u"target");

    const DocumentLayout layout = updateFields();

    const std::vector<std::u16string> lines = shownLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"Alpha\t1");
    EXPECT_EQ(lines[1], u"Beta\t2");
    EXPECT_EQ(lines[2], u"Gamma\t3");
    // Each entry shows the page its heading lies on in the layout the update ends with.
    EXPECT_EQ(pageOf(layout, u"Alpha"), 1);
    EXPECT_EQ(pageOf(layout, u"Beta"), 2);
    EXPECT_EQ(pageOf(layout, u"Gamma"), 3);
    EXPECT_EQ(pageOf(layout, u"Target"), 4);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"Page 3 of 4, target on 4"), lines.end()) << "the body's PAGE, NUMPAGES and PAGEREF";
    EXPECT_EQ(layout.pageCount, 4);
    // Pass 1 finds Beta on page 1, pass 2 mends it, pass 3 changes nothing.
    EXPECT_EQ(layouts_, 4);
    EXPECT_EQ(story().documentModel().fieldServices().layoutService, nullptr) << "the service goes with its pass";
    EXPECT_EQ(story().bookmarks(true).size(), 4u) << "later passes point at the headings' bookmarks of the first";
    model::expectSound(fixture_.document());
}

} // namespace
} // namespace velmo::layout
