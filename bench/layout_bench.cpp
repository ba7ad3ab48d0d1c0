#include "layout/fonts/freetype_font_measurer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmo::bench {
namespace {

constexpr std::u16string_view kParagraph =
    u"The committee met on Tuesday to review the draft budget for the coming year. After a long "
    u"discussion of the figures, the members agreed that the proposed increase in spending on "
    u"maintenance was justified, since several of the older buildings needed urgent repairs to "
    u"their roofs and heating systems. The treasurer pointed out, however, that the reserve fund "
    u"would fall below the level recommended by the auditors unless income from rents rose by at "
    u"least four per cent. It was decided to ask the finance group to prepare two alternative "
    u"plans before the next meeting, one with and one without the new parking area.";

/// The words and spaces of the paragraph, as the character pass cuts text into boxes.
std::vector<std::u16string_view> boxTexts(std::u16string_view text)
{
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    for (size_t index = 0; index <= text.size(); ++index) {
        if (index < text.size() && text[index] != u' ')
            continue;
        if (index > start)
            pieces.push_back(text.substr(start, index - start));
        if (index < text.size())
            pieces.push_back(text.substr(index, 1));
        start = index + 1;
    }
    return pieces;
}

/// Measuring a paragraph word by word with the real fonts, every width already cached: the cost
/// a line formatter pays for each character it lays out.
void BM_MeasureText(benchmark::State& state)
{
    layout::FreeTypeFontMeasurer measurer(1440);
    const int32_t font = measurer.fontIndex({u"Times New Roman", 22, false, false});
    const std::vector<std::u16string_view> pieces = boxTexts(kParagraph);
    for (const std::u16string_view piece : pieces)
        benchmark::DoNotOptimize(measurer.textWidth(font, piece)); // fills the cache
    for (auto _ : state) {
        int64_t total = 0;
        for (const std::u16string_view piece : pieces)
            total += measurer.textWidth(font, piece);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParagraph.size()));
    state.counters["ns/char"] = benchmark::Counter(static_cast<double>(kParagraph.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureText);

} // namespace
} // namespace velmo::bench
