#include "layout/pages/paragraph_settings.h"

#include "model/document_model.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// Where a table cell paragraph's column ends: at the cell's preferred width when it has one.
[[nodiscard]] int32_t cellColumnRight(const model::PieceTable& pieceTable, const model::DocumentModelUnitToLayoutUnitConverter& converter,
                                      ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight)
{
    const model::TableCell* cell = pieceTable.tableCellsManager().cell(paragraphIndex);
    if (!cell)
        return columnRight;
    const model::WidthUnitInfo& width = cell->properties().preferredWidth;
    int32_t cellWidth = 0;
    if (width.type == model::WidthUnitType::ModelUnits)
        cellWidth = converter.toLayoutUnits(width.value);
    else if (width.type == model::WidthUnitType::FiftiethsOfPercent)
        cellWidth = static_cast<int32_t>(int64_t{columnRight - columnLeft} * width.value / 5000);
    if (cellWidth <= 0)
        cellWidth = (columnRight - columnLeft) / std::max(1, cell->row().cellCount());
    return columnLeft + std::max(1, cellWidth);
}

} // namespace

ParagraphLayoutSettings resolveParagraphSettings(const model::DocumentModel& document, const model::PieceTable& pieceTable,
                                                 const model::DocumentModelUnitToLayoutUnitConverter& converter,
                                                 ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight)
{
    const model::Paragraph& paragraph = pieceTable.paragraph(paragraphIndex);
    ParagraphLayoutSettings settings;
    settings.formatting = pieceTable.mergedParagraphFormatting(paragraph);
    settings.tabs = pieceTable.mergedTabs(paragraph);
    settings.inTableCell = pieceTable.tableCellsManager().isInCell(paragraphIndex);
    settings.columnLeft = columnLeft;
    settings.columnRight = settings.inTableCell ? cellColumnRight(pieceTable, converter, paragraphIndex, columnLeft, columnRight) : columnRight;
    settings.defaultTabWidth = document.documentInfo().defaultTabWidth;
    settings.hyphenate = document.documentInfo().hyphenateDocument && !settings.formatting.suppressHyphenation();

    // Contextual spacing: none between paragraphs of the same style.
    const model::ParagraphFormattingInfo& formatting = settings.formatting;
    const auto sameStyleAs = [&](int32_t neighbour) {
        return neighbour >= 0 && neighbour < pieceTable.paragraphCount()
            && pieceTable.paragraph(ParagraphIndex(neighbour)).paragraphStyleIndex() == paragraph.paragraphStyleIndex();
    };
    const bool contextual = formatting.contextualSpacing();
    settings.spacingBefore = contextual && sameStyleAs(paragraphIndex.value() - 1) ? 0 : converter.toLayoutUnits(formatting.spacingBefore());
    settings.spacingAfter = contextual && sameStyleAs(paragraphIndex.value() + 1) ? 0 : converter.toLayoutUnits(formatting.spacingAfter());
    return settings;
}

} // namespace velmo::layout
