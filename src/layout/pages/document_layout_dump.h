#pragma once

#include "layout/boxes/row.h"
#include "layout/pages/document_layout.h"

#include <string>

namespace velmo::model {
class PieceTable;
}

namespace velmo::layout {

/// The characters a box of `pieceTable` shows: its own for text, "-" for a hyphen, a note
/// reference's number, nothing for marks and objects that carry no text.
[[nodiscard]] std::u16string boxText(const model::PieceTable& pieceTable, const Box& box);
/// What a row shows as text: its boxes' characters without the paragraph or section mark and
/// without optional hyphens (a hyphen box stands for the one a row ends at).
[[nodiscard]] std::u16string rowText(const model::PieceTable& pieceTable, const Row& row);

/// One line per row: page number, top, left, height and the row's text between bars, with tabs
/// as \t and other control characters as \xHH. A page's header rows come first ("page 1 header
/// y ..."), its footer rows last ("page 1 footer y ...").
[[nodiscard]] std::string dumpLayoutText(const DocumentLayout& layout, const model::PieceTable& pieceTable);

/// The layout as JSON: units per inch, then each page's size and rows with their paragraph,
/// bounds, baseline (from the page's top), alignment, table and first/last row flags, text and
/// boxes; a page with a header or footer gives its area and rows ("header", "footer"), one with
/// line numbers their numbers and bounds ("lineNumbers").
[[nodiscard]] std::string dumpLayoutJson(const DocumentLayout& layout, const model::PieceTable& pieceTable);

} // namespace velmo::layout
