#include "layout/background/background_formatter.h"
#include "layout/background/document_changes_handler.h"
#include "layout/background/document_formatting_target.h"
#include "layout/fonts/freetype_font_measurer.h"
#include "model/document_model.h"
#include "model/story/piece_table.h"
#include "thousand_page_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmo::bench {
namespace {

/// Where the middle row of the first page begins.
DocumentLogPosition middleOfFirstPage(const model::PieceTable& story, const layout::DocumentLayout& laidOut)
{
    std::vector<const layout::Row*> rows;
    layout::forEachRow(laidOut.pages.front(), [&](const layout::Row& row) { rows.push_back(&row); });
    const layout::FormatterPosition& start = rows[rows.size() / 2]->boxes.front().startPos;
    return story.runLogPosition(start.runIndex) + start.offset;
}

/// The whole 1000-page document laid out on one thread from the loaded model, as a view does
/// when it opens it: every paragraph's boxes made and measured (widths of the installed fonts
/// cached after the first run), rows, pages, and the final pass of every page.
void BM_Paginate1000p(benchmark::State& state)
{
    model::DocumentModel document;
    if (!loadThousandPageDocument(state, document))
        return;
    layout::FreeTypeFontMeasurer measurer(1440);
    size_t pages = 0;
    for (auto _ : state) {
        layout::DocumentFormattingTarget target(document, measurer);
        while (target.formatNextRow()) {
        }
        pages = target.layout().pages.size();
        benchmark::DoNotOptimize(target.layout().pages.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_Paginate1000p)->Unit(benchmark::kMillisecond);

/// One key stroke in the middle of the first page of the 1000-page document, alternately a
/// character typed and deleted again, each a batch update of the model, and the first page laid
/// out again on this thread (the worker is not started): the boxes of the changed paragraph, the
/// rows from the changed paragraph to the page's end, and the final pass of the page.
void BM_TypeAndRelayoutFirstPage(benchmark::State& state)
{
    model::DocumentModel document;
    if (!loadThousandPageDocument(state, document))
        return;
    layout::FreeTypeFontMeasurer measurer(1440);
    layout::DocumentFormattingTarget target(document, measurer);
    layout::BackgroundFormatter background(target);
    layout::DocumentChangesHandler changes(document, background, target);
    background.waitForPrimaryLayoutComplete();
    model::PieceTable& story = document.mainPieceTable();
    const DocumentLogPosition position = middleOfFirstPage(story, target.layout());
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            story.deleteContent(position, 1);
        else
            story.insertText(position, u"x");
        typed = !typed;
        background.waitForPagePrimaryLayoutComplete(0);
        benchmark::DoNotOptimize(target.layout().pages.data());
    }
}
BENCHMARK(BM_TypeAndRelayoutFirstPage)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmo::bench
