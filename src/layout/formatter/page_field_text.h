#pragma once

#include "core/positions.h"

#include <cstdint>
#include <string>

namespace velmo::model {
class DocumentModel;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

/// The numbers PAGE and NUMPAGES fields show on one page.
struct PageNumbers {
    int32_t ordinal = 1;   // the number the page shows
    SectionIndex section;  // the section whose page numbering format writes it
    int32_t pageCount = 1; // the pages of the document, blank ones skipped by odd and even starts included
};

/// Page `ordinal` as section `section` writes page numbers; a number the format cannot write (a
/// Roman zero, letters past the last round) shows in digits, and the format None writes nothing.
[[nodiscard]] std::u16string pageNumberText(const model::DocumentModel& document, int32_t ordinal, SectionIndex section);

/// Whether `run` is the result of a PAGE or NUMPAGES field, written by the layout on each page.
[[nodiscard]] bool isPageField(const model::PieceTable& pieceTable, RunIndex run);

/// What the PAGE or NUMPAGES field result `run` shows on a page with `numbers`: the page's number
/// in its section's format, or the page count, through the field's own picture and formats.
[[nodiscard]] std::u16string pageFieldText(const model::PieceTable& pieceTable, RunIndex run, const PageNumbers& numbers);

} // namespace velmo::layout
