#include "layout/pages/page_stacker.h"

namespace velmo::layout {

void moveRowVertically(Row& row, int32_t dy) noexcept
{
    row.bounds.y += dy;
    for (Box& box : row.boxes)
        box.bounds.y += dy;
    if (row.numberingListBox)
        row.numberingListBox->bounds.y += dy;
    for (ExtendedBox& box : row.extendedBoxes)
        box.bounds.y += dy;
}

PageStacker::PageStacker(DocumentLayout& layout, model::Rectangle page, model::Rectangle client, SectionIndex sectionIndex)
    : layout_(layout), page_(page), client_(client), sectionIndex_(sectionIndex)
{
    startNextPage();
}

int32_t PageStacker::rowCount() const { return static_cast<int32_t>(layout_.pages.back().rows.size()); }

Row& PageStacker::addRow(Row&& row)
{
    const int64_t bottom = int64_t{row.bounds.y} + row.bounds.height;
    if (!currentPage().rows.empty() && bottom > int64_t{client_.y} + client_.height) {
        startNextPage();
        moveRowVertically(row, client_.y - row.bounds.y);
    }
    return currentPage().rows.emplace_back(std::move(row));
}

Row* PageStacker::lastRow()
{
    auto& rows = currentPage().rows;
    return rows.empty() ? nullptr : &rows.back();
}

void PageStacker::startNextPage()
{
    Page& page = layout_.pages.emplace_back();
    page.bounds = page_;
    page.clientBounds = client_;
    page.sectionIndex = sectionIndex_;
}

} // namespace velmo::layout
