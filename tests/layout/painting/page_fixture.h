#pragma once

#include "layout/boxes/row.h"
#include "layout/pages/document_layout.h"

#include <cstdint>
#include <initializer_list>

namespace velmo::layout::testing {

/// A US Letter page in twips with one-inch margins.
inline Page letterPage()
{
    Page page;
    page.bounds = {0, 0, 12240, 15840};
    page.clientBounds = {1440, 1440, 9360, 12960};
    return page;
}

/// A box over characters first..last of run `runIndex`, laid at x with `width`.
inline Box box(BoxKind kind, int32_t runIndex, int32_t first, int32_t last, int32_t x, int32_t width, int32_t fontIndex)
{
    Box result;
    result.kind = kind;
    result.startPos = {RunIndex(runIndex), first, 0};
    result.endPos = {RunIndex(runIndex), last, 0};
    result.bounds = {x, 0, width, 0};
    result.fontIndex = fontIndex;
    return result;
}

/// A row of paragraph `paragraphIndex` whose top is `top`, its baseline `baseLineOffset` below.
inline Row row(int32_t paragraphIndex, int32_t top, int32_t height, int32_t baseLineOffset, std::initializer_list<Box> boxes)
{
    Row result;
    result.paragraphIndex = ParagraphIndex(paragraphIndex);
    result.bounds = {1440, top, 9360, height};
    result.baseLineOffset = baseLineOffset;
    result.boxes = boxes;
    return result;
}

} // namespace velmo::layout::testing
