#pragma once

#include "core/positions.h"
#include "layout/boxes/box.h"
#include "model/formatting/alpha_color.h"
#include "model/pictures/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmo::layout {

/// Bits of Row::processingFlags, bit n for value n.
enum class RowProcessingFlag : uint8_t {
    ProcessCharacterLines,
    ProcessHiddenText,
    ProcessTextHighlight,
    ProcessSpecialTextBoxes,
    ProcessLayoutDependentText,
    FirstParagraphRow,
    LastParagraphRow,
    ContainsFootNotes,
    ContainsEndNotes,
    LastInvisibleEmptyCellRowAfterNestedTable,
};

[[nodiscard]] constexpr uint16_t rowFlagBit(RowProcessingFlag flag) noexcept
{
    return static_cast<uint16_t>(1u << static_cast<unsigned>(flag));
}

/// What an extended box draws over or under a row's text.
enum class ExtendedBoxKind : uint8_t { Underline, Strikeout, Highlight, HiddenText, SpecialText, Bookmark, RangePermission };

/// A line, highlight or mark the final pass adds to a row.
struct ExtendedBox {
    ExtendedBoxKind kind = ExtendedBoxKind::Underline;
    model::Rectangle bounds; // lines: the line's rectangle (top = position − thickness / 2)
    model::AlphaColor color = 0;
    uint8_t style = 0; // the underline or strike-out type of the model, for drawing double and dotted lines
};

/// A part of a row beside floating objects: the boxes from `firstBox` up to the next part's first
/// box, laid within left..right (right not included).
struct RowPart {
    int32_t firstBox = 0;
    int32_t left = 0;
    int32_t right = 0;
    friend bool operator==(const RowPart&, const RowPart&) = default;
};

/// One line of a paragraph: its boxes in visual order and what the final pass adds.
struct Row {
    model::Rectangle bounds;
    std::vector<Box> boxes;
    std::vector<ExtendedBox> extendedBoxes;
    std::optional<Box> numberingListBox;
    /// The row's parts when floating objects or frames narrow or split it; empty when the row is
    /// one part, its whole width.
    std::vector<RowPart> innerBoxRanges;
    ParagraphIndex paragraphIndex;
    int32_t spaceBefore = 0;
    int32_t baseLineOffset = 0; // row top to baseline
    int32_t textOffset = 0;
    int32_t lineNumber = 0;     // 0: not counted; negative: counted, not shown
    int32_t lastParagraphRowOriginalHeight = 0;
    /// Set by the final pass: from the highest text top to the lowest text bottom, across the row.
    model::Rectangle tightBounds;
    uint16_t processingFlags = 0;

    [[nodiscard]] bool has(RowProcessingFlag flag) const noexcept { return (processingFlags & rowFlagBit(flag)) != 0; }
    void set(RowProcessingFlag flag) noexcept { processingFlags |= rowFlagBit(flag); }
};

} // namespace velmo::layout
