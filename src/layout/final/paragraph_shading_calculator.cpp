#include "layout/final/paragraph_shading_calculator.h"

#include "model/pictures/paragraph_frames.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/piece_table.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>
#include <climits>

namespace velmo::layout {
namespace {

[[nodiscard]] int32_t boxesTop(const Row& row) noexcept
{
    if (row.boxes.empty())
        return row.bounds.y;
    int32_t top = INT32_MAX;
    for (const Box& box : row.boxes)
        top = std::min(top, box.bounds.y);
    return top;
}

[[nodiscard]] int32_t boxesBottom(const Row& row) noexcept
{
    if (row.boxes.empty())
        return row.bounds.y + row.bounds.height;
    int32_t bottom = INT32_MIN;
    for (const Box& box : row.boxes)
        bottom = std::max(bottom, box.bounds.y + box.bounds.height);
    return bottom;
}

/// The rows of one paragraph among rows in paragraph order.
[[nodiscard]] std::span<const Row> paragraphRows(std::span<const Row> rows, ParagraphIndex paragraphIndex) noexcept
{
    const auto first = std::partition_point(rows.begin(), rows.end(), [&](const Row& row) { return row.paragraphIndex < paragraphIndex; });
    const auto last = std::partition_point(first, rows.end(), [&](const Row& row) { return row.paragraphIndex == paragraphIndex; });
    return {first, last};
}

} // namespace

std::vector<ParagraphShading> ParagraphShadingCalculator::calculate(std::span<const Row> rows, const model::Rectangle& columnBounds) const
{
    std::vector<ParagraphIndex> shaded;
    for (size_t index = 0; index < rows.size(); ++index) {
        const ParagraphIndex paragraphIndex = rows[index].paragraphIndex;
        if ((index == 0 || rows[index - 1].paragraphIndex != paragraphIndex) && isShaded(paragraphIndex))
            shaded.push_back(paragraphIndex);
    }

    std::vector<ParagraphShading> shadings(shaded.size());
    // From the last to the first, so that a paragraph knows where the background below it starts.
    for (size_t index = shaded.size(); index > 0; --index) {
        const ParagraphIndex paragraphIndex = shaded[index - 1];
        const std::span<const Row> ownRows = paragraphRows(rows, paragraphIndex);
        const int32_t top = boxesTop(ownRows.front());
        int32_t bottom = boxesBottom(ownRows.back());
        if (index < shaded.size() && shaded[index] == paragraphIndex + 1 && joinsNext(paragraphIndex))
            bottom = shadings[index].bounds.y;

        ParagraphShading& shading = shadings[index - 1];
        shading.bounds = horizontalBounds(paragraphIndex, columnBounds);
        shading.bounds.y = top;
        shading.bounds.height = bottom - top;
        shading.color = pieceTable_->mergedParagraphFormatting(pieceTable_->paragraph(paragraphIndex)).backColor();
    }
    return shadings;
}

bool ParagraphShadingCalculator::isShaded(ParagraphIndex paragraphIndex) const
{
    const model::Paragraph& paragraph = pieceTable_->paragraph(paragraphIndex);
    if (!model::isValidColor(pieceTable_->mergedParagraphFormatting(paragraph).backColor()))
        return false;
    return !model::hasParagraphFrame(paragraph) || pieceTable_->tableCellsManager().isInCell(paragraphIndex);
}

bool ParagraphShadingCalculator::joinsNext(ParagraphIndex paragraphIndex) const
{
    const ParagraphIndex next = paragraphIndex + 1;
    const model::TableCellsManager& cells = pieceTable_->tableCellsManager();
    if (cells.cell(paragraphIndex) != cells.cell(next))
        return false;
    const model::ParagraphFormattingInfo& own = pieceTable_->mergedParagraphFormatting(pieceTable_->paragraph(paragraphIndex));
    const int32_t leftIndent = own.leftIndent();
    const int32_t rightIndent = own.rightIndent();
    const model::ParagraphFormattingInfo& following = pieceTable_->mergedParagraphFormatting(pieceTable_->paragraph(next));
    return following.leftIndent() == leftIndent && following.rightIndent() == rightIndent;
}

model::Rectangle ParagraphShadingCalculator::horizontalBounds(ParagraphIndex paragraphIndex, const model::Rectangle& columnBounds) const
{
    const model::ParagraphFormattingInfo& formatting = pieceTable_->mergedParagraphFormatting(pieceTable_->paragraph(paragraphIndex));
    int32_t shift = converter_->toLayoutUnits(formatting.leftIndent());
    if (formatting.firstLineIndentType() == model::ParagraphFirstLineIndent::Hanging)
        shift -= converter_->toLayoutUnits(formatting.firstLineIndent());
    const int32_t rightIndent = converter_->toLayoutUnits(formatting.rightIndent());
    model::Rectangle bounds = columnBounds;
    bounds.x += shift;
    bounds.width = std::max(0, columnBounds.width - shift - rightIndent);
    return bounds;
}

} // namespace velmo::layout
