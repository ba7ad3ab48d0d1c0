#include "layout/background/background_formatter.h"
#include "layout/background/document_changes_handler.h"
#include "layout/background/document_formatting_target.h"

#include "layout/fonts/fixed_font_measurer.h"
#include "layout/fonts/font_matcher.h"
#include "layout/fonts/freetype_font_measurer.h"
#include "layout/pages/document_layout_dump.h"
#include "model/document_model.h"
#include "model/pictures/picture_test_support.h"
#include "model/story/piece_table.h"
#include "random_document_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace velmo::layout {
namespace {

using testing::makeRandomEdit;
using testing::RandomDocumentShape;
using testing::writeRandomDocument;

/// The layout of the document made from scratch, with the final pass on every page.
std::string freshLayout(const model::DocumentModel& document, IFontMeasurer& measurer)
{
    DocumentFormattingTarget fresh(document, measurer);
    while (fresh.formatNextRow()) {
    }
    return dumpLayoutJson(fresh.layout(), document.mainPieceTable());
}

/// Where two dumps first differ, with some context of each.
std::string firstDifference(const std::string& incremental, const std::string& full)
{
    size_t at = 0;
    while (at < incremental.size() && at < full.size() && incremental[at] == full[at])
        ++at;
    const size_t from = at < 300 ? 0 : at - 300;
    return "at character " + std::to_string(at) + "\n--- incremental:\n" + incremental.substr(from, 600) + "\n--- from scratch:\n"
        + full.substr(from, 600);
}

/// Edits a document at random; after each edit the layout the background formatter re-formats
/// from the change (on this thread: the worker is not started) must equal a layout from scratch.
void checkIncrementalEqualsFull(IFontMeasurer& measurer, uint32_t seed, int32_t editCount)
{
    std::mt19937 random(seed);
    model::DocumentModel document(nullptr, &model::testCodec());
    writeRandomDocument(document, random, RandomDocumentShape{});
    DocumentFormattingTarget target(document, measurer);
    BackgroundFormatter background(target);
    DocumentChangesHandler changes(document, background, target);
    ASSERT_EQ(background.waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
    ASSERT_GT(target.layout().pages.size(), 5u) << "the document should run over several pages";

    std::string edits;
    for (int32_t edit = 0; edit < editCount; ++edit) {
        edits += std::to_string(edit) + ": " + makeRandomEdit(document, random) + "\n";
        ASSERT_EQ(background.waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
        const std::string incremental = dumpLayoutJson(target.layout(), document.mainPieceTable());
        const std::string full = freshLayout(document, measurer);
        ASSERT_EQ(incremental == full, true) << "seed " << seed << ", after the edits\n" << edits << firstDifference(incremental, full);
    }
}

TEST(IncrementalLayoutTest, EqualsLayoutFromScratchAfterRandomEditsWithFixedMetrics)
{
    FixedFontMeasurer measurer;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        checkIncrementalEqualsFull(measurer, seed, 60);
}

TEST(IncrementalLayoutTest, EqualsLayoutFromScratchAfterRandomEditsWithRealFonts)
{
    if (!FontMatcher().match(u"Times New Roman", false, false))
        GTEST_SKIP() << "no font installed";
    FreeTypeFontMeasurer measurer(1440);
    for (uint32_t seed = 11; seed <= 13; ++seed)
        checkIncrementalEqualsFull(measurer, seed, 60);
}

} // namespace
} // namespace velmo::layout
