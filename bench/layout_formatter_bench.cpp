#include "layout/fonts/freetype_font_measurer.h"
#include "layout/pages/document_formatter.h"
#include "model/document_model.h"
#include "model/story/piece_table.h"
#include "thousand_page_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmo::bench {
namespace {

size_t rowCount(const layout::DocumentLayout& laidOut)
{
    size_t rows = 0;
    for (const layout::Page& page : laidOut.pages)
        rows += layout::rowCount(page);
    return rows;
}

/// Both passes over every paragraph of the 1000-page document and the pages stacked, from a
/// fresh box cache each time, with the installed fonts (their widths cached after the first run).
void BM_FormatRows1000p(benchmark::State& state)
{
    model::DocumentModel document;
    if (!loadThousandPageDocument(state, document))
        return;
    layout::FreeTypeFontMeasurer measurer(1440);
    size_t rows = 0;
    for (auto _ : state) {
        layout::DocumentFormatter formatter(document, measurer);
        const layout::DocumentLayout& laidOut = formatter.format();
        rows = rowCount(laidOut);
        benchmark::DoNotOptimize(laidOut.pages.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FormatRows1000p)->Unit(benchmark::kMillisecond);

/// One edited paragraph of 100 words: its character pass and row pass again.
void BM_ReformatParagraph(benchmark::State& state)
{
    model::DocumentModel document;
    std::u16string text;
    for (int word = 0; word < 100; ++word)
        text += word % 7 == 0 ? u"formatting " : u"word ";
    document.mainPieceTable().insertText(DocumentLogPosition(0), text);
    layout::FreeTypeFontMeasurer measurer(1440);
    layout::DocumentFormatter formatter(document, measurer);
    for (auto _ : state) {
        formatter.boxCache().invalidate(ParagraphIndex(0));
        const layout::DocumentLayout& laidOut = formatter.format();
        benchmark::DoNotOptimize(laidOut.pages.data());
    }
}
BENCHMARK(BM_ReformatParagraph)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmo::bench
