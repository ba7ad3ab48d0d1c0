/*
 * Checks how number texts and level counters are derived. For each case, the table test builds the
 * default multilevel list with two instances of one abstract list. It may change every level of
 * the abstract list and override one level's start on the second instance, then puts paragraphs on
 * the given instances and levels. It compares each paragraph's number text, asked first in story
 * order and then in reverse. The cache fixture puts four paragraphs on one list at level 0 and
 * checks that rangeListCounters and numberingListText follow list changes, level edits, undo and
 * pre-calculated texts.
 */
#include "list_test_support.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmo::model {
namespace {

/// Number texts of list paragraphs in story order. Every case uses the default multilevel list
/// ("%0:s.", "%0:s.%1:s." and so on) with two instances; the second may override a level's start.
TEST(NumberingListCountersTest, NumberTextsInStoryOrder)
{
    struct Item {
        int32_t instance; // 0 or 1; -1 for a paragraph outside the list
        int32_t level;
    };
    using Adjust = void (*)(int32_t level, ListLevelInfo& info);
    struct Case {
        const char* name;
        Adjust adjust; // changes to the levels of the abstract list; null for none
        int32_t overrideLevel; // the second instance's overridden level; -1 for none
        // The start the overridden level takes; it is read only when overrideLevel is 0 or more.
        int32_t newStart;
        std::vector<Item> items;
        std::vector<std::u16string> expected;
    };
    // With the defaults each level starts at 1 and restarts when a level above it advances, so the
    // level-1 item after "2." reads 2.1. An item that comes before any shallower one makes the
    // levels above it show their start, and the next level-0 item counts on to 2. With a start of
    // 0, a level-1 item first gives 0.0., and the following level-0 item reads 1.
    const Case cases[] = {
        {"three items, a sub-item and one more", nullptr, -1, 0,
         {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}},
         {u"1.", u"2.", u"3.", u"3.1.", u"4."}},
        {"a level restarts after the level above it advanced", nullptr, -1, 0,
         {{0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}},
         {u"1.", u"1.1.", u"1.2.", u"2.", u"2.1."}},
        {"SuppressRestart keeps counting across the level above",
         [](int32_t level, ListLevelInfo& info) { info.suppressRestart = level == 1; }, -1, 0,
         {{0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}},
         {u"1.", u"1.1.", u"1.2.", u"2.", u"2.3."}},
        {"a deep item before any shallower one starts the levels above it", nullptr, -1, 0,
         {{0, 2}, {0, 2}, {0, 0}, {0, 1}},
         {u"1.1.1.", u"1.1.2.", u"2.", u"2.1."}},
        {"an override starts the second instance anew and the first continues after it", nullptr, 0, 5,
         {{0, 0}, {1, 0}, {1, 0}, {0, 0}},
         {u"1.", u"5.", u"6.", u"7."}},
        {"an override on a deeper level applies to the instance's first item there", nullptr, 1, 10,
         {{0, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}},
         {u"1.", u"1.10.", u"1.11.", u"2.", u"2.1."}},
        {"a level restarting after the level two above it",
         [](int32_t level, ListLevelInfo& info) { info.relativeRestartLevel = level == 2 ? 1 : 0; }, -1, 0,
         {{0, 0}, {0, 1}, {0, 2}, {0, 2}, {0, 1}, {0, 2}, {0, 0}, {0, 2}},
         {u"1.", u"1.1.", u"1.1.1.", u"1.1.2.", u"1.2.", u"1.2.3.", u"2.", u"2.1.1."}},
        {"legal numbering writes an UpperRoman upper level in decimal",
         [](int32_t level, ListLevelInfo& info) {
             // Level 0 counts in UpperRoman. The flag on level 1 writes level 0's number inside
             // level 1's text in decimal, so the third item reads 2.1. instead of II.1.
             if (level == 0)
                 info.format = NumberingFormat::UpperRoman;
             info.convertPreviousLevelNumberingToDecimal = level == 1;
         },
         -1, 0, {{0, 0}, {0, 0}, {0, 1}}, {u"I.", u"II.", u"2.1."}},
        {"without legal numbering the upper level stays Roman",
         [](int32_t level, ListLevelInfo& info) {
             if (level == 0)
                 info.format = NumberingFormat::UpperRoman;
         },
         -1, 0, {{0, 0}, {0, 0}, {0, 1}}, {u"I.", u"II.", u"II.1."}},
        {"paragraphs outside the list leave the count alone", nullptr, -1, 0,
         {{0, 0}, {-1, 0}, {0, 0}},
         {u"1.", u"", u"2."}},
        {"UpperRoman from 1994",
         [](int32_t level, ListLevelInfo& info) {
             // The only item is 1994 in UpperRoman, MCMXCIV.
             if (level == 0) {
                 info.format = NumberingFormat::UpperRoman;
                 info.start = 1994;
             }
         },
         -1, 0, {{0, 0}}, {u"MCMXCIV."}},
        {"LowerLetter past z and past its last value",
         [](int32_t level, ListLevelInfo& info) {
             // Level 0 starts at 26, giving z and then aa. Level 1 starts at 781, and the expected
             // "aa.." shows that its part of the text comes out empty.
             if (level == 0) {
                 info.format = NumberingFormat::LowerLetter;
                 info.start = 26;
             }
             if (level == 1) {
                 info.format = NumberingFormat::LowerLetter;
                 info.start = 781;
             }
         },
         -1, 0, {{0, 0}, {0, 0}, {0, 1}}, {u"z.", u"aa.", u"aa.."}},
        {"DecimalZero below ten",
         [](int32_t level, ListLevelInfo& info) {
             // DecimalZero pads 7, 8 and 9 to two digits; 10 needs no padding.
             if (level == 0) {
                 info.format = NumberingFormat::DecimalZero;
                 info.start = 7;
             }
         },
         -1, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {u"07.", u"08.", u"09.", u"10."}},
        {"words and ordinals count in digits in a list",
         [](int32_t level, ListLevelInfo& info) {
             // Both CardinalText and OrdinalText are expected to appear as plain digits in the
             // number text.
             if (level == 0)
                 info.format = NumberingFormat::CardinalText;
             if (level == 1)
                 info.format = NumberingFormat::OrdinalText;
         },
         -1, 0, {{0, 0}, {0, 1}}, {u"1.", u"1.1."}},
        {"a start of 0",
         [](int32_t, ListLevelInfo& info) { info.start = 0; }, -1, 0,
         {{0, 1}, {0, 0}},
         {u"0.0.", u"1."}},
        {"a malformed display format shows the first level's number",
         [](int32_t level, ListLevelInfo& info) {
             // Level 1's format names a placeholder for level 9. The expected text falls back to
             // level 0's number alone, without any punctuation.
             if (level == 1)
                 info.displayFormatString = u"%0:s.%1:s.%9:s";
         },
         -1, 0, {{0, 0}, {0, 1}}, {u"1.", u"1"}},
        {"a level without a placeholder shows the first character of its text",
         [](int32_t level, ListLevelInfo& info) {
             // A display format with no placeholder yields only its first character, the middle
             // dot, and the tab is dropped.
             if (level == 1)
                 info.displayFormatString = u"\u00B7\t";
         },
         -1, 0, {{0, 0}, {0, 1}, {0, 1}}, {u"1.", u"\u00B7", u"\u00B7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentModel document;
        const int32_t first = addMultiLevelList(document);
        const int32_t abstractIndex = document.numbering().numberingList(first).abstractNumberingListIndex();
        // Both instances sit on one abstract list, so their items share counters. In the override
        // case the second instance's 5. and 6. are followed by the first instance's 7.
        const int32_t second = addListInstance(document, abstractIndex);
        // When set, adjust runs once for each level through changeListLevel and receives that
        // level's index.
        if (c.adjust) {
            for (int32_t level = 0; level < kListLevelCount; ++level)
                document.numbering().changeListLevel(abstractIndex, level,
                                                     [&](ListLevel& changed) { c.adjust(level, changed.listLevelProperties); });
        }
        if (c.overrideLevel >= 0) {
            // Only the second instance gets the override, at the level the case names, and its
            // first item there starts at newStart. For example, 10 gives 1.10. and 1.11., and a
            // later advance of level 0 restarts that level at 1.
            NumberingListReferenceLevel& reference = document.numbering().numberingListCore(second).level(c.overrideLevel);
            reference.overrideStart = true;
            reference.newStart = c.newStart;
        }
        // Paragraphs are written after the lists are set up. Items with instance -1 are never put
        // on a list, so they show an empty text and leave the counts alone.
        writeParagraphs(document, static_cast<int32_t>(c.items.size()));
        PieceTable& story = document.mainPieceTable();
        for (size_t index = 0; index < c.items.size(); ++index) {
            const Item& item = c.items[index];
            if (item.instance >= 0)
                story.addNumberingListToParagraph(ParagraphIndex(static_cast<int32_t>(index)), item.instance == 0 ? first : second,
                                                  item.level);
        }
        expectSound(document);

        EXPECT_EQ(numberTexts(document), c.expected);
        // Asked backwards, every paragraph counts again from the start: the same texts.
        for (size_t index = c.items.size(); index-- > 0;) {
            SCOPED_TRACE(index);
            EXPECT_EQ(story.paragraph(ParagraphIndex(static_cast<int32_t>(index))).numberingListText(), c.expected[index]);
        }
    }
}

class NumberingListCountersCacheTest : public ::testing::Test {
protected:
    // Before each test, four paragraphs are put on list_ at level 0, numbered 1. to 4.
    NumberingListCountersCacheTest()
    {
        list_ = addMultiLevelList(document_);
        writeParagraphs(document_, 4);
        for (int32_t index = 0; index < 4; ++index)
            story().addNumberingListToParagraph(ParagraphIndex(index), list_, 0);
    }
    PieceTable& story() { return document_.mainPieceTable(); }

    DocumentModel document_;
    int32_t list_ = -1;
};

TEST_F(NumberingListCountersCacheTest, CountersFollowEveryChange)
{
    // rangeListCounters gives one counter per level, from level 0 up to the paragraph's level:
    // paragraph 3 at level 0 gets {4}.
    EXPECT_EQ(story().rangeListCounters(story().paragraph(ParagraphIndex(3))), (std::vector<int64_t>{4}));
    // A change before the paragraph last asked for is seen by the next question about a later one.
    story().addNumberingListToParagraph(ParagraphIndex(1), list_, 1);
    EXPECT_EQ(story().rangeListCounters(story().paragraph(ParagraphIndex(3))), (std::vector<int64_t>{3}));
    EXPECT_EQ(story().rangeListCounters(story().paragraph(ParagraphIndex(1))), (std::vector<int64_t>{1, 1}));
    // With paragraph 0 out of the list, paragraph 1 at level 1 comes first and shows level 0 at
    // its start. Paragraphs 2 and 3 then count on as 2. and 3.
    story().removeNumberingFromParagraph(ParagraphIndex(0));
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"", u"1.1.", u"2.", u"3."}));
    // Abstract list 0 is the fixture's list. With level 0 starting at 10, paragraph 3 is two
    // level-0 items past paragraph 1's 10, so it reads 12.
    document_.numbering().changeListLevel(0, 0, [](ListLevel& level) { level.listLevelProperties.start = 10; });
    EXPECT_EQ(story().paragraph(ParagraphIndex(3)).numberingListText(), u"12.") << "p1 started level 0 at 10";
    // One undo reverts the start change, and the texts follow it.
    document_.history().undo();
    EXPECT_EQ(story().paragraph(ParagraphIndex(3)).numberingListText(), u"3.");
    EXPECT_TRUE(story().rangeListCounters(story().paragraph(ParagraphIndex(0))).empty()) << "not in a list";
}

TEST_F(NumberingListCountersCacheTest, PreCalculatedTextsWinUntilRemoved)
{
    const Paragraph& second = story().paragraph(ParagraphIndex(1));
    // Pre-calculated texts are keyed by paragraph pointer and replace the computed text only for
    // paragraph 1; the other paragraphs stay computed.
    story().setPreCalculatedNumberingListTexts({{&second, u"(b)"}});
    EXPECT_EQ(numberTexts(document_), (std::vector<std::u16string>{u"1.", u"(b)", u"3.", u"4."}));
    std::u16string text;
    // Asked for both the first and the last run of paragraph 1, appendNumberingListText adds "(b)"
    // only once.
    story().appendNumberingListText(second.firstRunIndex(), text);
    story().appendNumberingListText(second.lastRunIndex(), text); // not the paragraph's first run
    EXPECT_EQ(text, u"(b)");
    // An empty map brings back the computed 2.
    story().setPreCalculatedNumberingListTexts({});
    EXPECT_EQ(second.numberingListText(), u"2.");
}

} // namespace
} // namespace velmo::model
