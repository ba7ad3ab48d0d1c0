#include "layout/final/row_highlights.h"

#include "layout/final/final_pass_internal.h"

#include <algorithm>
#include <climits>

namespace velmo::layout {
namespace {

/// Appends one extended box of `kind` over each stretch of consecutive boxes that `keyOf` gives
/// the same non-zero key; the key becomes the box's colour.
template <typename KeyOf>
void addSpans(Row& row, std::span<const BoxFacts> facts, ExtendedBoxKind kind, KeyOf keyOf)
{
    uint32_t openKey = 0;
    int32_t left = 0;
    int32_t right = 0;
    const auto close = [&] {
        if (openKey != 0)
            row.extendedBoxes.push_back({kind, {left, row.tightBounds.y, right - left, row.tightBounds.height}, openKey, 0});
        openKey = 0;
    };
    for (size_t index = 0; index < row.boxes.size(); ++index) {
        const Box& box = row.boxes[index];
        const uint32_t key = isLineEndingBox(box.kind) ? 0 : keyOf(facts[index].appearance);
        if (key != openKey) {
            close();
            openKey = key;
            left = box.bounds.x;
        }
        right = rightOf(box);
    }
    close();
}

} // namespace

void setTightRowBounds(Row& row, std::span<const BoxFacts> facts)
{
    const int32_t baseLine = row.bounds.y + row.baseLineOffset;
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    for (size_t index = 0; index < row.boxes.size(); ++index) {
        const BoxKind kind = row.boxes[index].kind;
        if (isWhiteSpaceBox(kind) || isLineEndingBox(kind) || kind == BoxKind::FloatingObjectAnchor)
            continue;
        const BoxFacts& box = facts[index];
        top = std::min(top, baseLine + box.scriptOffset - box.ascentAndFree);
        bottom = std::max(bottom, baseLine + box.scriptOffset + box.descent);
    }
    row.tightBounds = row.bounds;
    if (top <= bottom) {
        row.tightBounds.y = top;
        row.tightBounds.height = bottom - top;
    }
}

void addHighlightBoxes(Row& row, std::span<const BoxFacts> facts)
{
    if (row.has(RowProcessingFlag::ProcessTextHighlight)) {
        addSpans(row, facts, ExtendedBoxKind::Highlight, [](const RunAppearance& appearance) {
            return model::isValidColor(appearance.backColor) ? appearance.backColor : 0u;
        });
    }
    if (row.has(RowProcessingFlag::ProcessHiddenText)) {
        // Hidden text is marked in its own colour, so that the mark shows over any background.
        addSpans(row, facts, ExtendedBoxKind::HiddenText, [](const RunAppearance& appearance) {
            return appearance.hidden ? (appearance.textColor | 0xFF000000u) : 0u;
        });
    }
    if (row.has(RowProcessingFlag::ProcessSpecialTextBoxes)) {
        for (const Box& box : row.boxes) {
            if (box.kind == BoxKind::SpecialText)
                row.extendedBoxes.push_back({ExtendedBoxKind::SpecialText, box.bounds, model::kEmptyColor, 0});
        }
    }
}

} // namespace velmo::layout
