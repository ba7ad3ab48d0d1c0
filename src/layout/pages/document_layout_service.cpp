#include "layout/pages/document_layout_service.h"

#include "layout/boxes/formatter_position.h"
#include "layout/formatter/page_field_text.h"
#include "layout/pages/document_layout.h"
#include "model/document_model.h"
#include "model/story/piece_table.h"

#include <algorithm>
#include <optional>

namespace velmo::layout {

namespace {

/// Where a row's text begins: its first box's start, or its paragraph's start for a row without
/// boxes.
FormatterPosition rowStart(const Row& row, const model::PieceTable& story)
{
    if (!row.boxes.empty())
        return row.boxes.front().startPos;
    return FormatterPosition{story.paragraph(row.paragraphIndex).firstRunIndex(), 0, 0};
}

/// Where a row's text ends (box ends are inclusive): its last box's end, or its paragraph's mark.
FormatterPosition rowEnd(const Row& row, const model::PieceTable& story)
{
    if (!row.boxes.empty())
        return row.boxes.back().endPos;
    return FormatterPosition{story.paragraph(row.paragraphIndex).lastRunIndex(), 0, 0};
}

DocumentLogPosition logPositionOf(const FormatterPosition& position, const model::PieceTable& story)
{
    return story.runLogPosition(position.runIndex) + position.offset;
}

} // namespace

DocumentLayoutService::DocumentLayoutService(const DocumentLayout& layout, const model::PieceTable& mainStory)
    : mainStory_(mainStory), pageCount_(layout.pageCount)
{
    pageStarts_.reserve(layout.pages.size());
    std::optional<FormatterPosition> lastEnd;
    for (const Page& page : layout.pages) {
        // The earliest start, not the first row's: the rows of table cells side by side need not
        // come in story order.
        std::optional<FormatterPosition> first;
        forEachRow(page, [&](const Row& row) {
            const FormatterPosition start = rowStart(row, mainStory);
            const FormatterPosition end = rowEnd(row, mainStory);
            if (!first || start < *first)
                first = start;
            if (!lastEnd || *lastEnd < end)
                lastEnd = end;
        });
        if (first)
            pageStarts_.push_back(PageStart{logPositionOf(*first, mainStory), page.pageIndex, page.pageOrdinal, page.sectionIndex()});
    }
    if (lastEnd)
        laidOutEnd_ = logPositionOf(*lastEnd, mainStory);
}

const DocumentLayoutService::PageStart* DocumentLayoutService::findPageStart(DocumentLogPosition logPosition) const
{
    if (pageStarts_.empty() || logPosition > laidOutEnd_ || logPosition < DocumentLogPosition(0))
        return nullptr;
    // The last page that begins at or before the position; a row carried to the next page takes
    // its positions along, so the starts rise from page to page.
    const auto after = std::upper_bound(pageStarts_.begin(), pageStarts_.end(), logPosition,
                                        [](DocumentLogPosition position, const PageStart& start) { return position < start.logPosition; });
    return after == pageStarts_.begin() ? &pageStarts_.front() : &*(after - 1);
}

std::optional<int32_t> DocumentLayoutService::findPageIndex(DocumentLogPosition logPosition) const
{
    if (const PageStart* start = findPageStart(logPosition))
        return start->pageIndex;
    return std::nullopt;
}

std::optional<std::u16string> DocumentLayoutService::pageNumberText(DocumentLogPosition logPosition) const
{
    if (const PageStart* start = findPageStart(logPosition))
        return numberText(start->ordinal, start->sectionIndex);
    return std::nullopt;
}

std::optional<int32_t> DocumentLayoutService::pageNumber(const model::PieceTable& pieceTable, DocumentLogPosition logPosition) const
{
    if (&pieceTable != &mainStory_)
        return std::nullopt;
    if (const PageStart* start = findPageStart(logPosition))
        return start->ordinal;
    return std::nullopt;
}

bool DocumentLayoutService::hasSamePages(const DocumentLayoutService& other) const noexcept
{
    return pageStarts_ == other.pageStarts_ && laidOutEnd_ == other.laidOutEnd_ && pageCount_ == other.pageCount_;
}

std::u16string DocumentLayoutService::numberText(const Page& page) const
{
    return numberText(page.pageOrdinal, page.sectionIndex());
}

std::u16string DocumentLayoutService::numberText(int32_t ordinal, SectionIndex sectionIndex) const
{
    return layout::pageNumberText(mainStory_.documentModel(), ordinal, sectionIndex);
}

} // namespace velmo::layout
