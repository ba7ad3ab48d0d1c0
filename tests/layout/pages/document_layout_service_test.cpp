#include "layout/pages/document_layout_service.h"

#include "layout/layout_test_support.h"
#include "model/sections/section_properties.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;

/// 25 one-row paragraphs "p0".."p24" on pages of ten rows: p0-p9, p10-p19, p20-p24.
class DocumentLayoutServiceTest : public ::testing::Test {
protected:
    DocumentLayoutServiceTest()
    {
        fixture_.write({u"p0", u"p1", u"p2", u"p3", u"p4", u"p5", u"p6", u"p7", u"p8", u"p9", u"p10", u"p11", u"p12",
                        u"p13", u"p14", u"p15", u"p16", u"p17", u"p18", u"p19", u"p20", u"p21", u"p22", u"p23", u"p24"});
    }

    [[nodiscard]] DocumentLogPosition startOf(int32_t paragraph) const
    {
        return fixture_.story().paragraph(ParagraphIndex(paragraph)).logPosition();
    }

    void numberPages(model::NumberingFormat format, int32_t firstPageNumber)
    {
        fixture_.document().section(SectionIndex(0)).changePageNumbering([&](model::PageNumberingInfo& numbering) {
            numbering.numberingFormat = format;
            numbering.firstPageNumber = firstPageNumber;
            numbering.continueNumbering = false;
        });
    }

    LayoutFixture fixture_{2000, 2000};
};

TEST_F(DocumentLayoutServiceTest, FindsThePageOfAPositionByTheRowsItHolds)
{
    const DocumentLayout layout = fixture_.layOut();
    ASSERT_EQ(layout.pages.size(), 3u);
    const DocumentLayoutService pages(layout, fixture_.story());
    const DocumentLogPosition end = fixture_.story().documentEndLogPosition();
    struct Case {
        const char* name;
        DocumentLogPosition position;
        std::optional<int32_t> pageIndex;
    };
    const Case cases[] = {
        {"story start", startOf(0), 0},
        {"inside the last row of page 1", startOf(9) + 1, 0},
        {"paragraph mark ending page 1", startOf(10) + -1, 0},
        {"first row of page 2", startOf(10), 1},
        {"middle of page 2", startOf(15) + 2, 1},
        {"first row of page 3", startOf(20), 2},
        {"last paragraph mark", end, 2},
        {"past the end", end + 1, std::nullopt},
        {"before the start", DocumentLogPosition(-1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pages.findPageIndex(c.position), c.pageIndex);
        EXPECT_EQ(pages.pageNumber(fixture_.story(), c.position), c.pageIndex ? std::optional(*c.pageIndex + 1) : std::nullopt);
    }
    EXPECT_EQ(pages.pageCount(), 3);
}

TEST_F(DocumentLayoutServiceTest, OtherStoriesAndUnlaidPartsHaveNoPage)
{
    const DocumentLayout empty;
    const DocumentLayoutService nothingLaidOut(empty, fixture_.story());
    EXPECT_EQ(nothingLaidOut.pageNumberText(startOf(0)), std::nullopt);

    const DocumentLayoutService pages(fixture_.layOut(), fixture_.story());
    model::DocumentModel other(nullptr, &model::testCodec());
    EXPECT_EQ(pages.pageNumber(other.mainPieceTable(), DocumentLogPosition(0)), std::nullopt);
    EXPECT_EQ(pages.pageNumber(fixture_.story(), DocumentLogPosition(0)), 1);
}

TEST_F(DocumentLayoutServiceTest, NumbersAreWrittenInTheSectionsFormatFromItsFirstNumber)
{
    struct Case {
        const char* name;
        model::NumberingFormat format;
        int32_t firstPageNumber;
        std::vector<std::u16string> texts; // pages 1 to 3
    };
    const Case cases[] = {
        {"decimal", model::NumberingFormat::Decimal, 1, {u"1", u"2", u"3"}},
        {"upper Roman from 4", model::NumberingFormat::UpperRoman, 4, {u"IV", u"V", u"VI"}},
        {"lower letters from 26", model::NumberingFormat::LowerLetter, 26, {u"z", u"aa", u"bb"}},
        {"Roman has no zero: digits", model::NumberingFormat::LowerRoman, 0, {u"0", u"i", u"ii"}},
        {"no number", model::NumberingFormat::None, 1, {u"", u"", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        numberPages(c.format, c.firstPageNumber);
        const DocumentLayout layout = fixture_.layOut();
        const DocumentLayoutService pages(layout, fixture_.story());
        for (size_t page = 0; page < c.texts.size(); ++page) {
            EXPECT_EQ(pages.numberText(layout.pages[page]), c.texts[page]);
            EXPECT_EQ(pages.pageNumberText(startOf(static_cast<int32_t>(page) * 10 + 1)), c.texts[page]);
        }
        EXPECT_EQ(pages.pageNumber(fixture_.story(), startOf(20)), c.firstPageNumber + 2);
    }
}

} // namespace
} // namespace velmo::layout
