#include "layout/final/paragraph_alignment_calculator.h"

#include "layout/final/final_pass_internal.h"

#include <algorithm>
#include <cstdlib>

namespace velmo::layout {
namespace {

[[nodiscard]] int32_t naturalBoxWidth(const Box& box) noexcept { return isSpaceBox(box.kind) ? box.minWidth : box.bounds.width; }

[[nodiscard]] bool isFillingEndMark(BoxKind kind) noexcept
{
    return kind == BoxKind::PageBreak || kind == BoxKind::ColumnBreak || kind == BoxKind::SectionMark;
}

[[nodiscard]] bool isParagraphEnd(BoxKind kind) noexcept { return kind == BoxKind::ParagraphMark || kind == BoxKind::SectionMark; }

[[nodiscard]] bool endsParagraph(std::span<const Box> boxes) noexcept
{
    return (!boxes.empty() && isParagraphEnd(boxes.back().kind))
        || (boxes.size() >= 2 && isParagraphEnd(boxes[boxes.size() - 2].kind));
}

[[nodiscard]] int32_t clampToInt32(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// Lays the boxes leftwards from `right`, each ending where the next begins, never left of `left`.
void layBackwards(std::span<Box> boxes, int32_t left, int32_t right) noexcept
{
    int32_t x = right;
    for (size_t index = boxes.size(); index > 0; --index) {
        Box& box = boxes[index - 1];
        box.bounds.width = naturalBoxWidth(box);
        x = std::max(left, clampToInt32(int64_t{x} - box.bounds.width));
        box.bounds.x = x;
    }
}

} // namespace

const ParagraphAlignmentCalculatorBase& ParagraphAlignmentCalculatorBase::getAlignmentCalculator(model::ParagraphAlignment alignment) noexcept
{
    static const ParagraphLeftAlignmentCalculator left;
    static const ParagraphRightAlignmentCalculator right;
    static const ParagraphCenterAlignmentCalculator center;
    static const ParagraphJustifyAlignmentCalculator justify;
    switch (alignment) {
    case model::ParagraphAlignment::Left: return left;
    case model::ParagraphAlignment::Right: return right;
    case model::ParagraphAlignment::Center: return center;
    case model::ParagraphAlignment::Justify: return justify;
    }
    return justify;
}

bool ParagraphAlignmentCalculatorBase::RowSpan::overflows() const noexcept
{
    if (lastVisibleIndex <= 0)
        return false;
    return int64_t{start} + naturalWidth(upToLastVisible()) > right;
}

int32_t ParagraphAlignmentCalculatorBase::lay(std::span<Box> boxes, int32_t x) noexcept
{
    for (Box& box : boxes) {
        box.bounds.x = x;
        box.bounds.width = naturalBoxWidth(box);
        x = clampToInt32(int64_t{x} + box.bounds.width);
    }
    return x;
}

int32_t ParagraphAlignmentCalculatorBase::naturalWidth(std::span<const Box> boxes) noexcept
{
    int64_t width = 0;
    for (const Box& box : boxes)
        width += naturalBoxWidth(box);
    return clampToInt32(width);
}

void ParagraphAlignmentCalculatorBase::alignRow(Row& row) const
{
    if (!row.innerBoxRanges.empty()) {
        alignParts(row);
        return;
    }
    std::span<Box> boxes(row.boxes);
    const bool endsWithFillingMark = !boxes.empty() && isFillingEndMark(boxes.back().kind);
    if (endsWithFillingMark)
        boxes = boxes.first(boxes.size() - 1);

    RowSpan span;
    span.left = row.bounds.x;
    span.right = clampToInt32(int64_t{row.bounds.x} + row.bounds.width);
    span.start = clampToInt32(int64_t{row.bounds.x} + row.textOffset);
    span.boxes = boxes;
    span.lastVisibleIndex = lastVisibleBoxIndex(boxes);
    span.endsParagraph = endsParagraph(row.boxes);
    align(span);

    if (endsWithFillingMark) {
        const int32_t previousRight = boxes.empty() ? loneEndMarkPosition(span.left, span.right) : rightOf(boxes.back());
        Box& mark = row.boxes.back();
        mark.bounds.x = std::min(span.right, previousRight);
        mark.bounds.width = std::max(1, clampToInt32(std::abs(int64_t{span.right} - previousRight)));
    }
    if (row.numberingListBox && !row.boxes.empty())
        row.numberingListBox->bounds.x = row.boxes.front().bounds.x - row.numberingListBox->bounds.width;
}

void ParagraphAlignmentCalculatorBase::alignParts(Row& row) const
{
    const auto& parts = row.innerBoxRanges;
    const auto boxCount = static_cast<int32_t>(row.boxes.size());
    for (size_t index = 0; index < parts.size(); ++index) {
        const RowPart& part = parts[index];
        const int32_t first = std::clamp(part.firstBox, 0, boxCount);
        const int32_t end = index + 1 < parts.size() ? std::clamp(parts[index + 1].firstBox, first, boxCount) : boxCount;
        const bool last = index + 1 == parts.size();
        // Each part is aligned within its own bounds; only the last one ends the paragraph.
        RowSpan span;
        span.left = part.left;
        span.right = part.right;
        span.start = index == 0 ? std::max(part.left, clampToInt32(int64_t{row.bounds.x} + row.textOffset)) : part.left;
        span.boxes = std::span<Box>(row.boxes).subspan(static_cast<size_t>(first), static_cast<size_t>(end - first));
        span.lastVisibleIndex = lastVisibleBoxIndex(span.boxes);
        span.endsParagraph = last && endsParagraph(row.boxes);
        align(span);
    }
    if (row.numberingListBox && !row.boxes.empty())
        row.numberingListBox->bounds.x = row.boxes.front().bounds.x - row.numberingListBox->bounds.width;
}

void ParagraphLeftAlignmentCalculator::align(const RowSpan& span) const
{
    lay(span.boxes, span.start);
}

void ParagraphRightAlignmentCalculator::align(const RowSpan& span) const
{
    if (span.overflows()) {
        lay(span.boxes, span.start);
        return;
    }
    lay(span.afterLastVisible(), span.right);
    layBackwards(span.upToLastVisible(), span.left, span.right);
}

void ParagraphCenterAlignmentCalculator::align(const RowSpan& span) const
{
    if (span.overflows()) {
        lay(span.boxes, span.start);
        return;
    }
    const std::span<Box> text = span.upToLastVisible();
    const int64_t free = int64_t{span.start} + span.right - naturalWidth(text);
    const int32_t start = std::max(span.left, clampToInt32(free / 2));
    lay(span.afterLastVisible(), lay(text, start));
}

void ParagraphJustifyAlignmentCalculator::align(const RowSpan& span) const
{
    const std::span<Box> boxes = span.boxes;
    if (span.endsParagraph || span.overflows() || span.lastVisibleIndex < 0) {
        lay(boxes, span.start);
        return;
    }

    // Text up to the last tab and the word right after it keep their places: only the spaces
    // after that stretch.
    const auto lastVisible = static_cast<size_t>(span.lastVisibleIndex);
    size_t stretchBegin = 0;
    int32_t stretchStart = span.start;
    for (size_t index = lastVisible + 1; index > 0; --index) {
        if (boxes[index - 1].kind != BoxKind::TabSpace)
            continue;
        size_t wordAfterTab = index;
        while (isSpaceBox(boxes[wordAfterTab].kind))
            ++wordAfterTab;
        stretchBegin = wordAfterTab + 1;
        stretchStart = lay(boxes.first(stretchBegin), span.start);
        break;
    }
    const std::span<Box> stretch = boxes.subspan(stretchBegin, lastVisible + 1 - stretchBegin);

    int64_t spaceSum = 0;
    for (const Box& box : stretch) {
        if (isSpaceBox(box.kind))
            spaceSum += box.minWidth;
    }
    const int64_t extra = int64_t{span.right} - stretchStart - naturalWidth(stretch);
    if (spaceSum <= 0 || extra <= 0) {
        lay(boxes, span.start);
        return;
    }

    // Each space grows in proportion to its width; the remainders carry on to the next space,
    // so the extra widths add up exactly and the last visible box ends at the right edge.
    int64_t carry = 0;
    int64_t x = stretchStart;
    for (Box& box : stretch) {
        box.bounds.x = clampToInt32(x);
        box.bounds.width = naturalBoxWidth(box);
        if (isSpaceBox(box.kind)) {
            const int64_t share = carry + int64_t{box.minWidth} * extra;
            box.bounds.width = clampToInt32(box.minWidth + share / spaceSum);
            carry = share % spaceSum;
        }
        x += box.bounds.width;
    }
    lay(span.afterLastVisible(), span.right);
}

} // namespace velmo::layout
