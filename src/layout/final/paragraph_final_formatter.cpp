#include "layout/final/paragraph_final_formatter.h"

#include "layout/final/paragraph_alignment_calculator.h"
#include "layout/final/paragraph_shading_calculator.h"
#include "layout/final/row_base_line.h"
#include "layout/final/row_highlights.h"
#include "layout/fonts/font_measurer.h"
#include "model/story/piece_table.h"

namespace velmo::layout {

ParagraphFinalFormatter::ParagraphFinalFormatter(const model::PieceTable& pieceTable, const IFontMeasurer& measurer,
                                                 const model::DocumentModelUnitToLayoutUnitConverter& converter)
    : pieceTable_(&pieceTable), measurer_(&measurer), converter_(&converter)
{
}

void ParagraphFinalFormatter::format(std::span<Row> rows)
{
    // The paragraphs may have changed since the last call: start with fresh calculators.
    paragraphIndex_.reset();
    for (Row& row : rows) {
        if (paragraphIndex_ != row.paragraphIndex)
            beginParagraph(row.paragraphIndex);
        formatRow(row);
    }
}

void ParagraphFinalFormatter::formatColumn(std::span<Row> rows, const model::Rectangle& columnBounds,
                                           std::vector<ParagraphShading>& shadings)
{
    format(rows);
    const std::vector<ParagraphShading> columnShadings = ParagraphShadingCalculator(*pieceTable_, *converter_).calculate(rows, columnBounds);
    shadings.insert(shadings.end(), columnShadings.begin(), columnShadings.end());
}

void ParagraphFinalFormatter::formatPage(Page& page)
{
    page.shadings.clear();
    for (PageArea& area : page.areas) {
        for (Column& column : area.columns)
            formatColumn(column.rows, column.bounds, page.shadings);
    }
    for (ParagraphFrameArea& frame : page.frames) {
        for (Column& column : frame.area.columns)
            formatColumn(column.rows, column.bounds, page.shadings);
    }
    for (TextBoxArea& textBox : page.textBoxes) {
        HeaderFooterArea& story = textBox.content;
        story.shadings.clear();
        ParagraphFinalFormatter storyFormatter(*story.pieceTable, *measurer_, *converter_);
        for (Column& column : story.area.columns)
            storyFormatter.formatColumn(column.rows, column.bounds, story.shadings);
    }
    for (std::optional<HeaderFooterArea>* headerFooter : {&page.header, &page.footer}) {
        if (!*headerFooter || (*headerFooter)->pieceTable == nullptr)
            continue;
        HeaderFooterArea& story = **headerFooter;
        story.shadings.clear();
        ParagraphFinalFormatter storyFormatter(*story.pieceTable, *measurer_, *converter_);
        for (Column& column : story.area.columns)
            storyFormatter.formatColumn(column.rows, column.bounds, story.shadings);
    }
}

void ParagraphFinalFormatter::beginParagraph(ParagraphIndex paragraphIndex)
{
    const model::ParagraphFormattingInfo& formatting = pieceTable_->mergedParagraphFormatting(pieceTable_->paragraph(paragraphIndex));
    lineSpacing_ = LineSpacingCalculatorBase::getLineSpacingCalculator(formatting.lineSpacingType(), formatting.lineSpacing(), *converter_);
    alignment_ = &ParagraphAlignmentCalculatorBase::getAlignmentCalculator(formatting.alignment());
    paragraphIndex_ = paragraphIndex;
}

void ParagraphFinalFormatter::formatRow(Row& row)
{
    collectFacts(row);
    std::optional<BoxFacts> numberingFacts;
    if (row.numberingListBox)
        numberingFacts = boxFacts(*row.numberingListBox, RunAppearance{}, *measurer_);

    formatRowBaseLine(row, facts_, numberingFacts ? &*numberingFacts : nullptr, *lineSpacing_);
    alignment_->alignRow(row);
    row.extendedBoxes.clear();
    if (row.has(RowProcessingFlag::ProcessCharacterLines)) {
        underlines_.calculate(row, facts_);
        strikeouts_.calculate(row, facts_);
    }
    addTabLeaderLines(row, facts_);
    setTightRowBounds(row, facts_);
    addHighlightBoxes(row, facts_);
}

void ParagraphFinalFormatter::collectFacts(const Row& row)
{
    facts_.clear();
    facts_.reserve(row.boxes.size());
    std::optional<RunIndex> runIndex;
    RunAppearance appearance;
    for (const Box& box : row.boxes) {
        // Boxes of one run follow each other: look its formatting up once.
        if (runIndex != box.startPos.runIndex) {
            runIndex = box.startPos.runIndex;
            appearance = runAppearance(pieceTable_->mergedCharacterFormatting(*runIndex));
        }
        facts_.push_back(boxFacts(box, appearance, *measurer_));
    }
}

} // namespace velmo::layout
