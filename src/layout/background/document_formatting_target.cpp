#include "layout/background/document_formatting_target.h"

#include "model/document_model.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>
#include <cassert>

namespace velmo::layout {

DocumentFormattingTarget::DocumentFormattingTarget(const model::DocumentModel& document, IFontMeasurer& measurer,
                                                   const IHyphenationService* hyphenation)
    : pieceTable_(document.mainPieceTable()),
      formatter_(document, measurer, hyphenation),
      finalFormatter_(pieceTable_, measurer, formatter_.converter())
{
    formatter_.setPageFinalPass([this](Page& page) {
        finalFormatter_.formatPage(page);
        page.secondaryFormattingComplete = true;
    });
}

bool DocumentFormattingTarget::formatNextRow()
{
    return formatter_.formatNextRow() && !formatter_.isComplete();
}

DocumentLogPosition DocumentFormattingTarget::resetFrom(DocumentLogPosition changeStart)
{
    const DocumentLogPosition change(std::clamp(changeStart.value(), 0, pieceTable_.documentEndLogPosition().value()));
    const ParagraphIndex next = formatter_.resetFrom(pieceTable_.findParagraphIndex(change));
    return pieceTable_.paragraph(next).logPosition();
}

void DocumentFormattingTarget::restartFrom([[maybe_unused]] DocumentLogPosition paragraphStart)
{
    assert(formatter_.isComplete() || pieceTable_.paragraph(formatter_.currentParagraph()).logPosition() == paragraphStart);
}

void DocumentFormattingTarget::resetAll()
{
    formatter_.reset();
}

void DocumentFormattingTarget::formatPageSecondary(int32_t pageIndex)
{
    Page& page = formatter_.layout().pages.at(static_cast<size_t>(pageIndex));
    finalFormatter_.formatPage(page);
    page.secondaryFormattingComplete = page.primaryFormattingComplete;
}

void DocumentFormattingTarget::formatPagesSecondary(ParagraphIndex first, ParagraphIndex last)
{
    for (Page& page : formatter_.layout().pages) {
        if (!page.primaryFormattingComplete)
            continue;
        bool holdsChange = false;
        forEachRow(page, [&](const Row& row) { holdsChange = holdsChange || (first <= row.paragraphIndex && row.paragraphIndex <= last); });
        if (holdsChange)
            formatPageSecondary(page.pageIndex);
    }
}

DocumentLogPosition DocumentFormattingTarget::endOfLastRow() const
{
    const std::vector<Page>& pages = formatter_.layout().pages;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        for (auto area = page->areas.rbegin(); area != page->areas.rend(); ++area) {
            for (auto column = area->columns.rbegin(); column != area->columns.rend(); ++column) {
                if (column->rows.empty() || column->rows.back().boxes.empty())
                    continue;
                const FormatterPosition& end = column->rows.back().boxes.back().endPos;
                return pieceTable_.runLogPosition(end.runIndex) + end.offset + 1;
            }
        }
    }
    return DocumentLogPosition(-1);
}

PrimaryLayoutProgress DocumentFormattingTarget::progress() const
{
    const DocumentLayout& layout = formatter_.layout();
    PrimaryLayoutProgress progress;
    progress.pageCount = static_cast<int32_t>(layout.pages.size());
    progress.completePageCount = progress.pageCount;
    if (!layout.pages.empty() && !layout.pages.back().primaryFormattingComplete)
        --progress.completePageCount;
    if (formatter_.isComplete()) {
        progress.position = pieceTable_.documentEndLogPosition() + 1;
        return progress;
    }
    progress.position = endOfLastRow();
    const ParagraphIndex current = formatter_.currentParagraph();
    progress.insideTable = current.value() < pieceTable_.paragraphCount() && pieceTable_.tableCellsManager().isInCell(current);
    return progress;
}

} // namespace velmo::layout
