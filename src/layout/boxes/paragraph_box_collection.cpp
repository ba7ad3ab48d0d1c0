#include "layout/boxes/paragraph_box_collection.h"

#include <algorithm>

namespace velmo::layout {

FormatterPosition ParagraphBoxCollection::position(int32_t textIndex, int32_t boxIndex) const noexcept
{
    // The last run starting at or before textIndex holds it (runs are never empty).
    const auto next = std::upper_bound(runStarts.begin(), runStarts.end(), textIndex);
    const auto run = static_cast<int32_t>(next - runStarts.begin()) - 1;
    FormatterPosition result;
    result.runIndex = RunIndex(firstRunIndex.value() + run);
    result.offset = textIndex - runStarts[static_cast<size_t>(run)];
    result.boxIndex = boxIndex;
    return result;
}

} // namespace velmo::layout
