#pragma once

#include "core/positions.h"
#include "layout/formatter/rows_controller.h"

#include <cstdint>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

/// What the row pass needs of a paragraph of any story (the main one, a header, a footer) placed
/// in a column from columnLeft to columnRight: its merged formatting and tabs, its spacing with
/// contextual spacing applied, and for a table cell paragraph the cell's column (at the cell's
/// preferred width when it has one). Table cell paragraphs still stand one after another.
[[nodiscard]] ParagraphLayoutSettings resolveParagraphSettings(const model::DocumentModel& document, const model::PieceTable& pieceTable,
                                                               const model::DocumentModelUnitToLayoutUnitConverter& converter,
                                                               ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight);

} // namespace velmo::layout
