/*
 * Checks what updating TOC and PAGEREF fields writes. For a TOC this covers which headings,
 * outline levels, TC fields and captions it lists, how its switches shape each entry, the styles
 * and tabs the entries get, and its bookmarks across undo. TocDocument gives the document a fixed
 * culture, clock and layout and a counting number source, so page numbers and bookmark names are
 * known in advance. The layout puts paragraph n on page n + 1, and the draws 100, 101 and so on
 * become the names _Toc100, _Toc101. write() comes before updateAll(), and results are read back
 * as markup through markupOf.
 */
#include "core/culture.h"
#include "field_test_support.h"
#include "model/bookmarks/bookmark.h"
#include "model/fields/field_updater.h"
#include "model/fields/toc_generator.h"
#include "model/model_test_support.h"
#include "model/numbering/list_test_support.h"
#include "model/sections/section.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/tab_properties.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmo::model {
namespace {

/// Lays every paragraph of the main story out on a page of its own: page = paragraph index + 1.
class ParagraphPerPageLayout final : public IDocumentLayoutService {
public:
    // Only page numbers are answered; pageNumberText gives nothing for any position.
    [[nodiscard]] std::optional<std::u16string> pageNumberText(DocumentLogPosition) const override { return std::nullopt; }
    [[nodiscard]] std::optional<int32_t> pageNumber(const PieceTable& pieceTable, DocumentLogPosition logPosition) const override
    {
        // Stories other than the main one have no page here.
        if (!pieceTable.isMain())
            return std::nullopt;
        // value() expects the position to lie in the story. The first line of kHeadings is
        // paragraph 1, so Intro is on page 2.
        return pieceTable.findParagraphIndex(logPosition).value() + 1;
    }
};

/// A paragraph of the document listed: markup (see appendFieldMarkup) in a "Heading n" style
/// (0: Normal), with an outline level of its own when `ownOutlineLevel` is not 0.
struct Line {
    // 1 to 9 name the "Heading n" style; 0 keeps the Normal style.
    int32_t headingLevel = 0;
    std::u16string markup;
    int32_t ownOutlineLevel = 0;
};

/// Field results written as markup: "{" code start, "|" code end, "}" result end, "\n" a
/// paragraph mark.
std::u16string markupOf(const PieceTable& story, RunIndex first, RunIndex last)
{
    std::u16string text;
    // last is included, so callers pass the last run, not one past it.
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        switch (story.run(runIndex).kind()) {
        case RunKind::FieldCodeStart: text += u'{'; break;
        case RunKind::FieldCodeEnd: text += u'|'; break;
        case RunKind::FieldResultEnd: text += u'}'; break;
        case RunKind::Paragraph: text += u'\n'; break;
        // Any other run adds its own text.
        default: text += story.runText(runIndex); break;
        }
    }
    return text;
}

std::u16string resultMarkup(const PieceTable& story, const Field& field)
{
    // end - 1 is the result's last run, because markupOf includes its last run. The TOC's own
    // closing mark is left out of the markup.
    return markupOf(story, field.result().start, field.result().end - 1);
}

/// A document with en-US fields, a fixed clock, bookmark numbers 100, 101... and, unless taken
/// away, a layout with one page per paragraph. Its first paragraph holds the field under test.
class TocDocument {
public:
    // The services point at members of this object, so a copy would still point at the original's
    // members. These members are declared before document, so they outlive it.
    TocDocument()
    {
        DocumentFieldServices& services = document.fieldServices();
        services.culture = &culture;
        services.clock = &clock;
        services.layoutService = &layout;
        // Each draw returns the counter and moves it on, giving 100, 101 and so on in the order
        // the update asks.
        services.randomNumber = [this] { return nextNumber++; };
    }
    PieceTable& story() { return document.mainPieceTable(); }
    // The last field in the story's field collection.
    Field& field() { return story().fields()[story().fields().count() - 1]; }

    /// Writes the field's markup as the first paragraph, then the lines.
    void write(std::u16string_view fieldMarkup, const std::vector<Line>& lines)
    {
        appendFieldMarkup(story(), fieldMarkup);
        for (const Line& line : lines) {
            // Adds a new paragraph at the end, then appends the line's markup into it.
            story().insertParagraph(story().documentEndLogPosition());
            appendFieldMarkup(story(), line.markup);
        }
        // Formatted once all are written, so that no paragraph inherits another's.
        for (size_t index = 0; index < lines.size(); ++index) {
            // Line index i lands in paragraph i + 1, since paragraph 0 holds the field.
            const ParagraphIndex paragraph(static_cast<int32_t>(index) + 1);
            if (lines[index].headingLevel > 0)
                story().setParagraphStyleIndex(paragraph, document.styles().headingParagraphStyle(lines[index].headingLevel));
            if (lines[index].ownOutlineLevel > 0)
                ParagraphProperties(story().paragraph(paragraph)).setOutlineLevel(lines[index].ownOutlineLevel);
        }
    }
    void updateAll() { FieldUpdater(story()).updateFields(UpdateFieldOperationType::Normal); }
    /// The field of the first paragraph: the last of the top-level fields there.
    Field& firstParagraphField()
    {
        Field* found = nullptr;
        // Only top-level fields count, and the last of them in paragraph 0 wins, so with two
        // fields there the second is returned. The result is dereferenced, so paragraph 0 must
        // hold a top-level field.
        for (Field* candidate : story().fields().childrenOf(nullptr)) {
            if (story().findParagraphIndex(candidate->startLogPosition()).value() == 0)
                found = candidate;
        }
        return *found;
    }

    core::Culture culture{"en-US"};
    platform::FixedClock clock{core::DateTime{2024, 3, 7, 13, 5, 9}};
    ParagraphPerPageLayout layout;
    // The first bookmark drawn in each fixture is _Toc100.
    uint32_t nextNumber = 100;
    DocumentModel document;
};

/// Intro (page 2), Details (4), Deep (5), More (7) as headings 1, 2, 3 and 1.
const std::vector<Line> kHeadings = {
    {1, u"Intro"}, {0, u"Body text"}, {2, u"Details"}, {3, u"Deep"}, {0, u""}, {1, u"More"},
};

TEST(TocFieldTest, SwitchesChooseTheEntriesAndHowTheyAreWritten)
{
    struct Case {
        const char* name;
        std::u16string field;
        std::vector<Line> lines;
        std::u16string expected;
    };
    // Entries that show a page take bookmark numbers in order; entries without a page take none.
    // In the \n 2-3 case, Details and Deep have no page, so More gets _Toc101. In the TC case,
    // Entry A (group x, level 2) is listed, while Other group (group y) and Too deep (level 3) are
    // not. No number is listed, with group X against \f x, and has no page because of its own \n.
    // A TC field inside the TOC's old result is not an entry.
    const Case cases[] = {
        {"headings of every level without \\o", u"{TOC|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDetails\t{PAGEREF _Toc101|4}\nDeep\t{PAGEREF _Toc102|5}\nMore\t{PAGEREF _Toc103|7}\n"},
        {"\\o limits the levels", u"{TOC \\o \"1-2\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDetails\t{PAGEREF _Toc101|4}\nMore\t{PAGEREF _Toc102|7}\n"},
        {"\\o of one level", u"{TOC \\o 3-3|old}", kHeadings, u"Deep\t{PAGEREF _Toc100|5}\n"},
        {"a reversed \\o range means 1-9", u"{TOC \\o \"3-1\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDetails\t{PAGEREF _Toc101|4}\nDeep\t{PAGEREF _Toc102|5}\nMore\t{PAGEREF _Toc103|7}\n"},
        {"\\n without argument drops every page number", u"{TOC \\o \"1-2\" \\n|old}", kHeadings, u"Intro\nDetails\nMore\n"},
        {"\\n drops the page numbers of its levels", u"{TOC \\n \"2-3\" \\o \"1-3\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDetails\nDeep\nMore\t{PAGEREF _Toc101|7}\n"},
        {"\\p separates the page number", u"{TOC \\o 1-1 \\p \" ... \"|old}", kHeadings,
         u"Intro ... {PAGEREF _Toc100|2}\nMore ... {PAGEREF _Toc101|7}\n"},
        {"\\h makes the texts links", u"{TOC \\o \"1-1\" \\h|old}", kHeadings,
         u"{HYPERLINK \\l \"_Toc100\"|Intro}\t{PAGEREF _Toc100|2}\n{HYPERLINK \\l \"_Toc101\"|More}\t{PAGEREF _Toc101|7}\n"},
        {"\\t lists a style at a level of its own", u"{TOC \\o 1-2 \\t \"Heading 3,2, ,4,Heading 2,x\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDetails\t{PAGEREF _Toc101|4}\nDeep\t{PAGEREF _Toc102|5}\nMore\t{PAGEREF _Toc103|7}\n"},
        {"\\t levels must be heading levels", u"{TOC \\o 1-1 \\t \"Heading 3,2\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nMore\t{PAGEREF _Toc101|7}\n"},
        {"\\t level 0 leaves a style out", u"{TOC \\t \"Heading 2,0\"|old}", kHeadings,
         u"Intro\t{PAGEREF _Toc100|2}\nDeep\t{PAGEREF _Toc101|5}\nMore\t{PAGEREF _Toc102|7}\n"},
        {"\\u lists paragraphs by their own outline level", u"{TOC \\o 1-2 \\u|old}",
         {{0, u"Own level", 2}, {0, u"Body"}, {1, u"Heading"}},
         u"Own level\t{PAGEREF _Toc100|2}\nHeading\t{PAGEREF _Toc101|4}\n"},
        {"without \\u the own outline level does not count", u"{TOC|old}", {{0, u"Own level", 2}, {1, u"Heading"}},
         u"Heading\t{PAGEREF _Toc100|3}\n"},
        {"TC fields of the group and levels", u"{TOC \\o 1-1 \\f x \\l 1-2|old}",
         {{1, u"Intro"}, {0, u"a{TC \"Entry A\" \\f x \\l 2|}"}, {0, u"b{TC \"Other group\" \\f y|}"},
          {0, u"c{TC \"Too deep\" \\f X \\l 3|}{TC \"No number\" \\f X \\l 1 \\n|}"}},
         u"Intro\t{PAGEREF _Toc100|2}\nEntry A\t{PAGEREF _Toc101|3}\nNo number\n"},
        {"TC fields are not listed without \\f or \\l", u"{TOC|old}", {{0, u"a{TC \"Entry\"|}"}, {1, u"Intro"}},
         u"Intro\t{PAGEREF _Toc100|3}\n"},
        {"\\l alone lists TC fields without group", u"{TOC \\l 1-9|old}", {{0, u"a{TC \"Entry\"|}{TC \"Grouped\" \\f g|}"}},
         u"Entry\t{PAGEREF _Toc100|2}\n"},
        {"\\c lists captions instead of headings", u"{TOC \\c Figure \\f x|old}",
         {{1, u"Intro"}, {0, u"Figure {SEQ Figure|1} A cat"}, {0, u"Table {SEQ Table|1}"}, {0, u"Figure {SEQ Figure|2}{TC \"x\" \\f x|}"}},
         u"Figure 1 A cat\t{PAGEREF _Toc100|3}\nFigure 2\t{PAGEREF _Toc101|5}\n"},
        {"\\s and \\d put the sequence number before the page", u"{TOC \\o 1-1 \\s chapter \\d \":\"|old}",
         {{1, u"{SEQ chapter \\h|}First"}, {1, u"{SEQ chapter \\h|}Second"}},
         u"First\t1:{PAGEREF _Toc100|2}\nSecond\t2:{PAGEREF _Toc101|3}\n"},
        {"no entries", u"{TOC \\o 7-9|old}", kHeadings, u"No table of contents entries found."},
        {"the old table is not listed again", u"{TOC \\l 1-9|x{TC \"in the old result\" \\l 1|}}", {{0, u"body"}},
         u"No table of contents entries found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case restarts the numbers at 100 and the pages at the field's
        // paragraph.
        TocDocument fixture;
        fixture.write(c.field, c.lines);
        fixture.updateAll();
        // The field is found by position, because field() could name one of the PAGEREF or
        // HYPERLINK fields the update writes into the result.
        const Field& toc = fixture.firstParagraphField();
        EXPECT_EQ(resultMarkup(fixture.story(), toc), c.expected);
        expectSound(fixture.document);
    }
}

TEST(TocFieldTest, HeadingsOfListsShowTheirNumbersAndWithoutLayoutThePagesStayEmpty)
{
    TocDocument fixture;
    // With no layout service, the PAGEREF fields of the entries are written with empty results.
    fixture.document.fieldServices().layoutService = nullptr;
    fixture.write(u"{TOC|old}", {{1, u"Intro"}, {2, u"Details"}});
    const int32_t list = addMultiLevelList(fixture.document);
    // Intro takes list level 0 and Details level 1. Their numbers, 1. and 1.1., come before the
    // entry text, followed by a tab.
    fixture.story().addNumberingListToParagraph(ParagraphIndex(1), list, 0);
    fixture.story().addNumberingListToParagraph(ParagraphIndex(2), list, 1);
    fixture.updateAll();
    EXPECT_EQ(resultMarkup(fixture.story(), fixture.firstParagraphField()),
              u"1.\tIntro\t{PAGEREF _Toc100|}\n1.1.\tDetails\t{PAGEREF _Toc101|}\n");
    expectSound(fixture.document);
}

TEST(TocFieldTest, EntriesTakeTheTocStylesAndKeepOnlyTheTabsTheirStyleLacks)
{
    TocDocument fixture;
    // The left and right margins add up to 3000, so a tab at pageWidth - 3000 stands at the right
    // edge of the text.
    fixture.document.section(SectionIndex(0)).changeMargins([](MarginsInfo& margins) {
        margins.left = 1000;
        margins.right = 2000;
    });
    const int32_t pageWidth = fixture.document.section(SectionIndex(0)).page().width;
    const TabInfo rightTab{pageWidth - 3000, TabAlignmentType::Right, TabLeaderType::Dots};
    // The document's own "TOC 2" already has the right tab; "TOC 1" is made anew.
    const int32_t toc2 = fixture.document.styles().createTocStyle(2);
    TabFormattingInfo styleTabs;
    styleTabs.add(rightTab);
    TabProperties(fixture.document.styles().paragraphStyles()[toc2]).setInfo(styleTabs);
    fixture.write(u"{TOC|old}", {{1, u"Intro"}, {2, u"Details"}});
    fixture.updateAll();

    const PieceTable& story = fixture.story();
    const auto& styles = fixture.document.styles().paragraphStyles();
    // The update writes the entries from paragraph 0 on, over the field's own paragraph: Intro in
    // paragraph 0, Details in paragraph 1.
    const Paragraph& first = story.paragraph(ParagraphIndex(0));
    const Paragraph& second = story.paragraph(ParagraphIndex(1));
    EXPECT_EQ(styles[first.paragraphStyleIndex()].styleName(), u"TOC 1");
    EXPECT_EQ(styles[second.paragraphStyleIndex()].styleName(), u"TOC 2");
    EXPECT_EQ(second.paragraphStyleIndex(), toc2);
    // The TOC 1 entry keeps the right tab as its own, since its newly made style lacks it. The TOC
    // 2 entry has no tabs of its own, because its style already holds the tab.
    const TabFormattingInfo& ownFirst = fixture.document.cache().tabFormattingInfoCache()[first.tabsIndex()];
    ASSERT_EQ(ownFirst.count(), 1);
    EXPECT_EQ(ownFirst[0], rightTab);
    EXPECT_TRUE(fixture.document.cache().tabFormattingInfoCache()[second.tabsIndex()].isEmpty());
    // Only the TOC 2 entry is indented.
    EXPECT_EQ(story.mergedParagraphFormatting(first).leftIndent(), 0);
    EXPECT_EQ(story.mergedParagraphFormatting(second).leftIndent(), 221);
    expectSound(fixture.document);
}

TEST(TocFieldTest, AnUpdateIsOneUndoStepThatTakesItsBookmarksAlong)
{
    TocDocument fixture;
    // \h links each entry to its heading's bookmark.
    fixture.write(u"{TOC \\h|old}", kHeadings);
    PieceTable& story = fixture.story();
    const std::vector<std::function<void()>> script = {
        [&] { fixture.updateAll(); },
        [&] {
            BatchUpdateScope batch(fixture.document);
            // Adds a new heading 2 at the end, in one batch between the two updates.
            story.insertParagraph(story.documentEndLogPosition());
            story.insertText(story.documentEndLogPosition(), u"Added");
            story.setParagraphStyleIndex(ParagraphIndex(story.paragraphCount() - 1), fixture.document.styles().headingParagraphStyle(2));
            batch.commit();
        },
        [&] { fixture.updateAll(); },
    };
    expectScriptRetracesDumps(fixture.document, script);
    // The second update found the bookmarks of the first on their headings.
    std::vector<std::u16string> names;
    // The four bookmarks of the first update are kept, and only Added draws a new one, _Toc104.
    for (const Bookmark* bookmark : story.bookmarks(true))
        names.push_back(bookmark->name());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"_Toc100", u"_Toc101", u"_Toc102", u"_Toc103", u"_Toc104"}));
    // The pages are those of the headings with the first update's four entries before them. Intro
    // starts as paragraph 1, so it stands at 1 + 4 = 5, page 6, and Added is at paragraph 11, page
    // 12. The fifth entry that the second update writes is not counted.
    EXPECT_EQ(fieldResultText(story, fixture.firstParagraphField()),
              u"Intro\t6\rDetails\t8\rDeep\t9\rMore\t11\rAdded\t12\r");
    // One undo per step. After all three undos, the bookmarks are gone along with the updates that
    // placed them, and the old result is back.
    for (size_t step = 0; step < script.size(); ++step)
        fixture.document.history().undo();
    EXPECT_TRUE(story.bookmarks(true).empty());
    EXPECT_EQ(fieldResultText(story, fixture.firstParagraphField()), u"old");
}

TEST(TocFieldTest, LockedAndDisabledTablesStayAndPlaceNoBookmarks)
{
    TocDocument fixture;
    // The first TOC is locked; the second sits in the result of an IF field.
    fixture.write(u"{TOC|locked}{IF 1 = 1 x|{TOC|inside}}", kHeadings);
    Field& locked = fixture.story().fields()[0];
    fixture.story().setFieldLocked(locked, true);
    // With two top-level fields in paragraph 0, this returns the IF.
    Field& condition = fixture.firstParagraphField();
    // Disabling the IF's update also leaves the TOC in its result as it was.
    fixture.story().setFieldDisableUpdate(condition, true);
    fixture.updateAll();
    // Paragraph 0 still shows both old results, with its paragraph mark shown as \r.
    EXPECT_EQ(visibleText(fixture.story(), RunIndex(0), fixture.story().paragraph(ParagraphIndex(0)).lastRunIndex()),
              u"lockedinside\r");
    // Neither table placed a bookmark.
    EXPECT_TRUE(fixture.story().bookmarks(true).empty());
}

TEST(TocFieldTest, BookmarkNamesAreDrawnAgainUntilUnused)
{
    TocDocument fixture;
    uint32_t draws = 0;
    // 100 twice, then 101: the name the document has already is skipped.
    fixture.document.fieldServices().randomNumber = [&] { return draws++ < 2 ? 100u : 101u; };
    fixture.write(u"{TOC \\o 1-1|old}", kHeadings);
    // A bookmark named _Toc100 at the start of the document makes 100 a name already in use.
    fixture.story().createBookmark(DocumentLogPosition(0), 0, u"_Toc100");
    fixture.updateAll();
    // No entry takes _Toc100; Intro takes _Toc101.
    EXPECT_EQ(resultMarkup(fixture.story(), fixture.firstParagraphField()),
              u"Intro\t{PAGEREF _Toc101|2}\nMore\t{PAGEREF _Toc102|7}\n");
}

TEST(PageRefFieldTest, PagesOfBookmarksThroughTheLayout)
{
    struct Case {
        const char* name;
        std::u16string field;
        bool withLayout;
        std::u16string expected;
    };
    // The bookmark starts paragraph 2, which the layout puts on page 3. \* roman writes that 3 as
    // iii, and \h wraps the number in a link to the bookmark. With no layout service the old
    // result stays, while a bookmark that is not found empties the result.
    const Case cases[] = {
        {"the page of the bookmark", u"{PAGEREF target|old}", true, u"3"},
        {"number formats apply", u"{PAGEREF target \\* roman|old}", true, u"iii"},
        {"\\p changes nothing", u"{PAGEREF target \\p|old}", true, u"3"},
        {"a hyperlink to the bookmark", u"{PAGEREF target \\h|old}", true, u"{HYPERLINK \\l \"target\"|3}"},
        {"a missing bookmark empties the result", u"{PAGEREF missing|old}", true, u""},
        {"names are case-sensitive", u"{PAGEREF TARGET|old}", true, u""},
        {"without a layout the saved number stays", u"{PAGEREF target|old}", false, u"old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TocDocument fixture;
        if (!c.withLayout)
            fixture.document.fieldServices().layoutService = nullptr;
        fixture.write(c.field, {{0, u"one"}, {0, u"two"}});
        // The bookmark named target covers three characters from the start of paragraph 2, the
        // line "two".
        fixture.story().createBookmark(fixture.story().paragraph(ParagraphIndex(2)).logPosition(), 3, u"target");
        fixture.updateAll();
        EXPECT_EQ(resultMarkup(fixture.story(), fixture.firstParagraphField()), c.expected);
        expectSound(fixture.document);
    }
}

TEST(PageRefFieldTest, TheBookmarkResolutionServiceComesFirst)
{
    TocDocument fixture;
    fixture.write(u"{PAGEREF elsewhere|old}", {{0, u"one"}, {0, u"two"}, {0, u"three"}});
    // Paragraph 3, the line "three", is on page 4.
    const Bookmark& bookmark = fixture.story().createBookmark(fixture.story().paragraph(ParagraphIndex(3)).logPosition(), 1, u"real");
    std::u16string asked;
    // The service is asked with the name from the field code and answers with the bookmark named
    // real, though no bookmark named elsewhere exists.
    fixture.document.fieldServices().resolveBookmark = [&](const PieceTable&, std::u16string_view name) -> const Bookmark* {
        asked = name;
        return &bookmark;
    };
    fixture.updateAll();
    EXPECT_EQ(asked, u"elsewhere");
    // Page 4 is the page of real, so the service's answer was used.
    EXPECT_EQ(fieldResultText(fixture.story(), fixture.firstParagraphField()), u"4");
}

} // namespace
} // namespace velmo::model
