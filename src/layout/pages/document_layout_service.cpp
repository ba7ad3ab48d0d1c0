#include "layout/pages/document_layout_service.h"

#include "layout/pages/document_layout.h"
#include "model/document_model.h"
#include "model/numbering/ordinal_based_number_converter.h"
#include "model/sections/section.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::layout {

namespace {

/// The first position a row covers: where its first box begins, or its paragraph's start.
DocumentLogPosition rowStart(const Row& row, const model::PieceTable& story)
{
    if (row.boxes.empty())
        return story.paragraph(row.paragraphIndex).logPosition();
    const FormatterPosition& start = row.boxes.front().startPos;
    return story.runLogPosition(start.runIndex) + start.offset;
}

/// The last position a row covers (box ends are inclusive).
DocumentLogPosition rowEnd(const Row& row, const model::PieceTable& story)
{
    if (row.boxes.empty())
        return story.paragraph(row.paragraphIndex).endLogPosition();
    const FormatterPosition& end = row.boxes.back().endPos;
    return story.runLogPosition(end.runIndex) + end.offset;
}

} // namespace

DocumentLayoutService::DocumentLayoutService(const DocumentLayout& layout, const model::PieceTable& mainStory)
    : mainStory_(mainStory), pageCount_(layout.pageCount)
{
    pageStarts_.reserve(layout.pages.size());
    const Row* lastRow = nullptr;
    for (const Page& page : layout.pages) {
        const Row* firstRow = nullptr;
        forEachRow(page, [&](const Row& row) {
            if (!firstRow)
                firstRow = &row;
            lastRow = &row;
        });
        if (firstRow)
            pageStarts_.push_back(PageStart{rowStart(*firstRow, mainStory), page.pageIndex, page.pageOrdinal, page.sectionIndex()});
    }
    if (lastRow)
        laidOutEnd_ = rowEnd(*lastRow, mainStory);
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
    const model::DocumentModel& document = mainStory_.documentModel();
    const SectionIndex section = std::clamp(sectionIndex, SectionIndex(0), SectionIndex(document.sectionCount() - 1));
    const model::NumberingFormat format = document.section(section).pageNumbering().numberingFormat;
    std::u16string text = model::OrdinalBasedNumberConverter::createConverter(format).convertNumber(ordinal);
    // A number the format cannot write (a Roman zero, letters past the last round) shows in digits.
    if (text.empty() && format != model::NumberingFormat::None)
        text = model::OrdinalBasedNumberConverter::createConverter(model::NumberingFormat::Decimal).convertNumber(ordinal);
    return text;
}

} // namespace velmo::layout
