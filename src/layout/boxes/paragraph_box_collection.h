#pragma once

#include "core/positions.h"
#include "layout/boxes/box.h"
#include "layout/formatter/note_reference_text.h"
#include "model/numbering/list_level.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::layout {

/// The list marker of a list paragraph, measured by the character pass; the row pass places it.
struct NumberingListMarker {
    Box box;                    // NumberingList or NumberingListWithSeparator; width = the marker text's
    std::u16string text;
    model::ListNumberAlignment alignment = model::ListNumberAlignment::Left;
    char16_t separator = 0;     // 0: none; a tab extends to the next tab stop; anything else is one space
    int32_t separatorWidth = 0; // a space separator's width
    bool legacy = false;
    int32_t legacySpace = 0;    // layout units
    int32_t legacyIndent = 0;   // layout units
};

/// What the character pass makes of one paragraph: its measured boxes in order, the paragraph's
/// characters they refer to, and the list marker. Valid until the paragraph is edited; re-flows
/// into other widths reuse it.
struct ParagraphBoxCollection {
    ParagraphIndex paragraphIndex;
    RunIndex firstRunIndex;
    std::u16string text;            // the paragraph's characters, the mark included
    std::vector<int32_t> runStarts; // where each run of the paragraph starts in `text`
    std::vector<uint16_t> runRowFlags; // per run: the RowProcessingFlag bits 0-4 it gives a row
    std::vector<Box> boxes;         // ends with the paragraph or section mark box
    std::optional<NumberingListMarker> numberingListMarker;
    NoteNumbers noteNumbers;     // the note numbers the paragraph's references were measured from
    NoteNumbers nextNoteNumbers; // those after its references
    bool inTableCell = false;

    /// Where `position` lies in `text`.
    [[nodiscard]] int32_t textIndex(const FormatterPosition& position) const noexcept
    {
        return runStarts[static_cast<size_t>(position.runIndex.value() - firstRunIndex.value())] + position.offset;
    }
    /// The characters of `box` (both of its positions inclusive).
    [[nodiscard]] std::u16string_view boxText(const Box& box) const noexcept
    {
        const int32_t start = textIndex(box.startPos);
        return std::u16string_view(text).substr(static_cast<size_t>(start), static_cast<size_t>(textIndex(box.endPos) - start + 1));
    }
    /// Runs before the paragraph were inserted or removed: its boxes now start at `firstRun`.
    void rebaseRuns(RunIndex firstRun) noexcept
    {
        const int32_t shift = firstRun.value() - firstRunIndex.value();
        const auto rebase = [&](Box& box) {
            box.startPos.runIndex = RunIndex(box.startPos.runIndex.value() + shift);
            box.endPos.runIndex = RunIndex(box.endPos.runIndex.value() + shift);
        };
        for (Box& box : boxes)
            rebase(box);
        if (numberingListMarker)
            rebase(numberingListMarker->box);
        firstRunIndex = firstRun;
    }
    [[nodiscard]] uint16_t rowFlagsOf(const Box& box) const noexcept
    {
        return runRowFlags[static_cast<size_t>(box.startPos.runIndex.value() - firstRunIndex.value())];
    }
};

} // namespace velmo::layout
