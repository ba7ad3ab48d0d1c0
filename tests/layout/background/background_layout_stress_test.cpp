#include "layout/background/background_formatter.h"
#include "layout/background/document_changes_handler.h"
#include "layout/background/document_formatting_target.h"

#include "layout/fonts/fixed_font_measurer.h"
#include "layout/pages/document_layout_dump.h"
#include "model/document_model.h"
#include "model/pictures/picture_test_support.h"
#include "model/story/piece_table.h"
#include "random_document_edits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace velmo::layout {
namespace {

using testing::makeRandomEdit;
using testing::RandomDocumentShape;
using testing::writeRandomDocument;

/// About a thousand small pages: 1800 paragraphs of up to 30 words in columns 20 characters wide
/// and 10 rows high.
RandomDocumentShape thousandPages()
{
    RandomDocumentShape shape;
    shape.paragraphCount = 1800;
    shape.maxWordsPerParagraph = 30;
    shape.columnWidth = 2000;
    shape.columnHeight = 2000;
    return shape;
}

/// The user-interface thread edits while the worker formats, now and then waiting for a page,
/// finishing a page on view, or pausing; once the worker is done the layout is the one made
/// synchronously. Run it under ThreadSanitizer too (see the README).
TEST(BackgroundLayoutStressTest, EditsWhileTheWorkerFormatsAThousandPagesEndInTheSynchronousLayout)
{
    std::mt19937 random(17);
    model::DocumentModel document(nullptr, &model::testCodec());
    writeRandomDocument(document, random, thousandPages());
    FixedFontMeasurer measurer;
    DocumentFormattingTarget target(document, measurer);
    BackgroundFormatter background(target);
    DocumentChangesHandler changes(document, background, target);
    background.start();

    std::string edits;
    for (int32_t edit = 0; edit < 150; ++edit) {
        edits += makeRandomEdit(document, random) + "\n";
        switch (std::uniform_int_distribution(0, 5)(random)) {
        case 0:
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
            break;
        case 1: {
            const int32_t page = std::uniform_int_distribution(0, 20)(random);
            EXPECT_NE(background.waitForPrimaryLayoutReachesPreferredPage(page), BackgroundWaitResult::ShutDown);
            break;
        }
        case 2: {
            // The view finishes a page it shows, holding the worker.
            WorkThreadSuspension suspension(background);
            if (const auto pages = static_cast<int32_t>(target.layout().pages.size()); pages > 0)
                target.formatPageSecondary(std::uniform_int_distribution(0, pages - 1)(random));
            break;
        }
        case 3: {
            const int32_t position = std::uniform_int_distribution(0, 2000)(random);
            EXPECT_NE(background.waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(position)), BackgroundWaitResult::ShutDown);
            break;
        }
        default:
            break;
        }
    }
    ASSERT_EQ(background.waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);

    WorkThreadSuspension suspension(background);
    DocumentFormattingTarget synchronous(document, measurer);
    while (synchronous.formatNextRow()) {
    }
    EXPECT_GT(synchronous.layout().pages.size(), 900u);
    const std::string expected = dumpLayoutJson(synchronous.layout(), document.mainPieceTable());
    EXPECT_TRUE(dumpLayoutJson(target.layout(), document.mainPieceTable()) == expected) << "after the edits\n" << edits;
}

} // namespace
} // namespace velmo::layout
