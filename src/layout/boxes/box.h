#pragma once

#include "layout/boxes/formatter_position.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/pictures/geometry.h"

#include <cstdint>

namespace velmo::layout {

/// What a box stands for; each kind is made and measured as the character pass says.
enum class BoxKind : uint8_t {
    Text,                          // a stretch of text in one run, or a group of dashes
    SpecialText,                   // text of a field code start or end run
    LayoutDependentText,           // text computed per page (note reference numbers)
    SingleSpace,                   // exactly one space character
    Space,                         // two or more consecutive spaces
    TabSpace,                      // one tab; the row pass sets its width
    LineBreak,                     // U+000B
    PageBreak,                     // U+000C
    ColumnBreak,                   // U+000E
    ParagraphMark,
    SectionMark,
    Separator,
    Hyphen,                        // a hyphen added where a row ends inside a word
    InlinePicture,
    InlineCustomObject,
    FloatingObjectAnchor,          // zero width; the object is placed apart from the rows
    ParagraphFrame,
    NumberingList,                 // a list marker without separator
    NumberingListWithSeparator,    // a list marker followed by its space or tab
    LineNumber,
};

[[nodiscard]] constexpr bool isSpaceBox(BoxKind kind) noexcept { return kind == BoxKind::SingleSpace || kind == BoxKind::Space; }
[[nodiscard]] constexpr bool isLineEndingBox(BoxKind kind) noexcept
{
    return kind == BoxKind::ParagraphMark || kind == BoxKind::SectionMark || kind == BoxKind::LineBreak
        || kind == BoxKind::PageBreak || kind == BoxKind::ColumnBreak;
}
[[nodiscard]] constexpr bool isWhiteSpaceBox(BoxKind kind) noexcept { return isSpaceBox(kind) || kind == BoxKind::TabSpace; }
[[nodiscard]] constexpr bool isVisibleBox(BoxKind kind) noexcept
{
    return !isWhiteSpaceBox(kind) && !isLineEndingBox(kind) && kind != BoxKind::FloatingObjectAnchor;
}

/// One measured piece of a paragraph. StartPos and EndPos are both inclusive. Bounds are in layout
/// units: relative to the paragraph while the box sits in the box collection, placed on the page
/// once its row is.
struct Box {
    BoxKind kind = BoxKind::Text;
    FormatterPosition startPos;
    FormatterPosition endPos;
    model::Rectangle bounds;
    int32_t minWidth = 0;   // space boxes: the measured width justification stretches from
    int32_t fontIndex = 0;  // the measurer's font of the box's run (the script font when raised or lowered)
    int32_t leaderCount = -1; // tab boxes: how many leader characters fill it; -1 without a leader
    model::TabLeaderType leader = model::TabLeaderType::None; // tab boxes: the leader of the tab stop
    int32_t noteNumber = 0; // note references: the number shown
};

} // namespace velmo::layout
