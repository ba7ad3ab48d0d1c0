#pragma once

#include "model/tables/table_widths_calculator.h"

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

class IParagraphLayoutSource;

/// Measures cell paragraphs for the column grid from their measured boxes: the widest word (a run
/// of boxes without a space or a break in between) and the widest line between line breaks, each
/// with the paragraph's indents.
class TableCellContentMeasurer final : public model::ITableCellContentMeasurer {
public:
    /// Both outlive the measurer.
    TableCellContentMeasurer(IParagraphLayoutSource& source, const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : source_(source), converter_(converter)
    {
    }

    [[nodiscard]] model::ParagraphContentWidths measureParagraph(const model::PieceTable& pieceTable,
                                                                 ParagraphIndex paragraphIndex) const override;

private:
    IParagraphLayoutSource& source_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
};

} // namespace velmo::layout
