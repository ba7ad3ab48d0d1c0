#include "layout/tables/table_cell_content_measurer.h"

#include "layout/tables/paragraph_layout_source.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmo::layout {
namespace {

constexpr int64_t kMaxWidth = std::numeric_limits<int32_t>::max();

} // namespace

model::ParagraphContentWidths TableCellContentMeasurer::measureParagraph(const model::PieceTable& pieceTable,
                                                                        ParagraphIndex paragraphIndex) const
{
    const ParagraphBoxCollection& collection = source_.boxesToMeasure(paragraphIndex);
    const model::ParagraphFormattingInfo& formatting = pieceTable.mergedParagraphFormatting(pieceTable.paragraph(paragraphIndex));
    const int32_t leftIndent = converter_.toLayoutUnits(formatting.leftIndent());
    const int32_t rightIndent = converter_.toLayoutUnits(formatting.rightIndent());
    const int32_t indents = std::max(0, leftIndent) + std::max(0, rightIndent);

    model::ParagraphContentWidths widths;
    int64_t word = 0;
    int64_t line = collection.numberingListMarker ? collection.numberingListMarker->box.bounds.width : 0;
    const auto endWord = [&] {
        widths.minWidth = static_cast<int32_t>(std::max<int64_t>(widths.minWidth, std::min<int64_t>(word + indents, kMaxWidth)));
        word = 0;
    };
    const auto endLine = [&] {
        endWord();
        widths.maxWidth = static_cast<int32_t>(std::max<int64_t>(widths.maxWidth, std::min<int64_t>(line + indents, kMaxWidth)));
        line = 0;
    };
    for (const Box& box : collection.boxes) {
        if (isLineEndingBox(box.kind)) {
            endLine();
            continue;
        }
        const int32_t width = std::max(0, box.bounds.width);
        line += width;
        if (isWhiteSpaceBox(box.kind))
            endWord();
        else
            word += width;
    }
    endLine();
    return widths;
}

} // namespace velmo::layout
