#pragma once

#include "core/positions.h"
#include "layout/boxes/row.h"
#include "layout/final/box_facts.h"
#include "layout/final/character_line_calculator.h"
#include "layout/pages/document_layout.h"
#include "layout/spacing/line_spacing_calculator.h"
#include "model/pictures/geometry.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class ParagraphAlignmentCalculatorBase;

/// Finishes rows whose boxes the row pass has measured and placed: for each row, in order, its
/// baseline (boxes and numbering list box stand on it), the horizontal alignment of its boxes,
/// its underlines and strike-outs, its tight bounds, then its highlights. Rows read their
/// paragraph's line spacing and alignment, and each box its run's character formatting, from
/// the piece table. Finishing a row again gives the same result.
class ParagraphFinalFormatter {
public:
    /// All three outlive the formatter.
    ParagraphFinalFormatter(const model::PieceTable& pieceTable, const IFontMeasurer& measurer,
                            const model::DocumentModelUnitToLayoutUnitConverter& converter);

    void format(std::span<Row> rows);
    /// Finishes one column's rows (in paragraph order) and appends the backgrounds of its shaded
    /// paragraphs to `shadings`.
    void formatColumn(std::span<Row> rows, const model::Rectangle& columnBounds, std::vector<ParagraphShading>& shadings);
    /// Finishes every column of a page and of its header and footer (each with its own story),
    /// their shadings made anew.
    void formatPage(Page& page);

private:
    void beginParagraph(ParagraphIndex paragraphIndex);
    void formatRow(Row& row);
    void collectFacts(const Row& row);

    const model::PieceTable* pieceTable_;
    const IFontMeasurer* measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter* converter_;

    std::optional<ParagraphIndex> paragraphIndex_; // the paragraph the calculators below belong to
    std::unique_ptr<LineSpacingCalculatorBase> lineSpacing_;
    const ParagraphAlignmentCalculatorBase* alignment_ = nullptr;
    UnderlineCalculator underlines_;
    StrikeoutCalculator strikeouts_;
    std::vector<BoxFacts> facts_; // one per box of the row being finished; reused across rows
};

} // namespace velmo::layout
