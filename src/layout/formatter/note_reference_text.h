#pragma once

#include "core/positions.h"

#include <cstdint>
#include <string>

namespace velmo::model {
class PieceTable;
}

namespace velmo::layout {

/// The next number a footnote and an endnote reference shows, counted through the story in order.
struct NoteNumbers {
    int32_t footNote = 1;
    int32_t endNote = 1;

    friend bool operator==(const NoteNumbers&, const NoteNumbers&) = default;
};

/// What the note reference `run` of `pieceTable` shows as note `number`: its section's custom mark,
/// or the number in the section's note numbering format. Any other run shows its own text.
[[nodiscard]] std::u16string noteReferenceText(const model::PieceTable& pieceTable, RunIndex run, int32_t number);

/// Whether `run` is a footnote or an endnote reference.
[[nodiscard]] bool isNoteReference(const model::PieceTable& pieceTable, RunIndex run);

} // namespace velmo::layout
