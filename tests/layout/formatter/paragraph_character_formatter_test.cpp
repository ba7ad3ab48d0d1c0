#include "layout/formatter/paragraph_character_formatter.h"

#include "layout/layout_test_support.h"
#include "model/numbering/default_numbering_list_helper.h"
#include "model/sections/document_model_unit_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;

/// The boxes of paragraph 0 as "kind:text" items, for comparison at a glance.
std::string boxesOf(LayoutFixture& fixture, int32_t paragraph = 0)
{
    const auto converter = model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    const ParagraphCharacterFormatter formatter(fixture.story(), fixture.measurer(), *converter);
    const auto collection = formatter.format(ParagraphIndex(paragraph));
    std::string out;
    for (const Box& box : collection->boxes) {
        const std::u16string_view text = collection->boxText(box);
        out += std::to_string(static_cast<int>(box.kind)) + ":" + std::to_string(text.size()) + "/" + std::to_string(box.bounds.width) + " ";
    }
    return out;
}

TEST(ParagraphCharacterFormatterTest, CutsTextIntoTheBoxKindsOfItsCharacters)
{
    // Kinds by number: 0 text, 3 single space, 4 spaces, 5 tab, 6 line break, 7 page break,
    // 8 column break, 9 paragraph mark. Widths at 10 pt: 100 a character, 50 a space.
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    const Case cases[] = {
        {"words and spaces", u"ab  c d", "0:2/200 4:2/100 0:1/100 3:1/50 0:1/100 9:1/100 "},
        {"a dash group is one box, a word ends before it", u"well--known", "0:4/400 0:2/200 0:5/500 9:1/100 "},
        {"each tab is a box of its own", u"\t\ta", "5:1/0 5:1/0 0:1/100 9:1/100 "},
        {"breaks", u"a\vb\fc\x000E", "0:1/100 6:1/100 0:1/100 7:1/1 0:1/100 8:1/1 9:1/100 "},
        {"a no-break space is text", u"a\u00A0b", "0:3/250 9:1/100 "},
        {"en and em spaces are spaces", u"a\u2002\u2003b", "0:1/100 4:2/100 0:1/100 9:1/100 "},
        {"empty paragraph", u"", "9:1/100 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture fixture;
        fixture.write({c.text});
        EXPECT_EQ(boxesOf(fixture), c.expected);
    }
}

TEST(ParagraphCharacterFormatterTest, LongTextIsCutAt3000UnitsNeverInsideASurrogatePair)
{
    LayoutFixture fixture;
    // 2999 letters, then emoji: the pair that would straddle unit 3000 moves to the next box.
    std::u16string text(2999, u'a');
    for (int i = 0; i < 10; ++i)
        text += u"\U0001F600";
    fixture.write({text});
    EXPECT_EQ(boxesOf(fixture), "0:2999/299900 0:20/1000 9:1/100 ");
}

TEST(ParagraphCharacterFormatterTest, TableCellBreaksAreSpacesAndLineEnds)
{
    LayoutFixture fixture;
    fixture.write({u"a\fb\x000E" u"c", u"after"});
    fixture.story().createTable(ParagraphIndex(0), 1, 1);
    // The page break is a space (50 wide at 10 pt); the column break ends the line the user ended.
    EXPECT_EQ(boxesOf(fixture), "0:1/100 3:1/50 0:1/100 6:1/100 0:1/100 9:1/100 ");
}

TEST(ParagraphCharacterFormatterTest, ListParagraphStartsWithItsMarker)
{
    LayoutFixture fixture;
    fixture.write({u"item"});
    std::mt19937 random(3);
    model::DefaultNumberingListHelper(random).insertNumberingLists(fixture.document(), 720);
    fixture.story().addNumberingListToParagraph(ParagraphIndex(0), 0, 0);
    const auto converter = model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96);
    const auto collection = ParagraphCharacterFormatter(fixture.story(), fixture.measurer(), *converter).format(ParagraphIndex(0));
    ASSERT_TRUE(collection->numberingListMarker);
    EXPECT_EQ(collection->numberingListMarker->text, u"1.");
    EXPECT_EQ(collection->numberingListMarker->box.kind, BoxKind::NumberingListWithSeparator);
    EXPECT_EQ(collection->numberingListMarker->box.bounds.width, 200);
}

TEST(DocumentFormatterTest, ReflowReusesTheBoxesUntilTheParagraphIsInvalidated)
{
    LayoutFixture fixture;
    fixture.write({u"one two three", u"four"});
    DocumentFormatter formatter(fixture.document(), fixture.measurer());
    const std::string first = dumpLayoutText(formatter.format(), fixture.story());
    ASSERT_EQ(formatter.boxCache().size(), 2u);
    const ParagraphBoxCollection* cached = &formatter.paragraphBoxes(ParagraphIndex(0));
    EXPECT_EQ(dumpLayoutText(formatter.format(), fixture.story()), first);
    EXPECT_EQ(&formatter.paragraphBoxes(ParagraphIndex(0)), cached) << "a re-flow repeats only the row pass";

    fixture.story().insertText(DocumentLogPosition(0), u"zero ");
    formatter.boxCache().invalidate(ParagraphIndex(0));
    EXPECT_NE(dumpLayoutText(formatter.format(), fixture.story()), first);
}

} // namespace
} // namespace velmo::layout
