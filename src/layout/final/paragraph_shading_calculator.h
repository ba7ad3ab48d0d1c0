#pragma once

#include "layout/boxes/row.h"
#include "layout/pages/document_layout.h"
#include "model/pictures/geometry.h"

#include <span>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

/// The backgrounds of shaded paragraphs in one column: one per paragraph with a back colour
/// (framed paragraphs outside tables have their own), from the top of its first row's boxes in
/// the column to the bottom of its last row's, between its indents. A shaded paragraph directly
/// followed by another with the same indents in the same cell reaches down to it, so the two
/// backgrounds join without a gap.
class ParagraphShadingCalculator {
public:
    /// Both outlive the calculator.
    ParagraphShadingCalculator(const model::PieceTable& pieceTable, const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : pieceTable_(&pieceTable), converter_(&converter)
    {
    }

    /// The shading boxes, in paragraph order, of `rows` (one column's rows in order, final pass
    /// done) within `columnBounds`.
    [[nodiscard]] std::vector<ParagraphShading> calculate(std::span<const Row> rows, const model::Rectangle& columnBounds) const;

private:
    [[nodiscard]] bool isShaded(ParagraphIndex paragraphIndex) const;
    [[nodiscard]] bool joinsNext(ParagraphIndex paragraphIndex) const;
    [[nodiscard]] model::Rectangle horizontalBounds(ParagraphIndex paragraphIndex, const model::Rectangle& columnBounds) const;

    const model::PieceTable* pieceTable_;
    const model::DocumentModelUnitToLayoutUnitConverter* converter_;
};

} // namespace velmo::layout
