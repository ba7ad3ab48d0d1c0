#pragma once

#include "layout/formatter/column_host.h"
#include "layout/pages/document_layout.h"

#include <cstdint>

namespace velmo::layout {

/// A stand-in for the page formatter: one column per page, pages all of one size, rows stacked
/// from the top margin down and moved to a new page when they pass the bottom margin.
class PageStacker final : public IColumnHost {
public:
    /// `page` is the paper, `client` the area inside the margins; `layout` receives the pages and
    /// outlives the stacker.
    PageStacker(DocumentLayout& layout, model::Rectangle page, model::Rectangle client, SectionIndex sectionIndex);

    [[nodiscard]] int32_t columnTop() const override { return client_.y; }
    [[nodiscard]] int32_t pageRight() const override { return page_.x + page_.width; }
    [[nodiscard]] int32_t rowCount() const override;
    Row& addRow(Row&& row) override;
    [[nodiscard]] Row* lastRow() override;
    void startNextPage() override;
    void startNextColumn() override { startNextPage(); }

private:
    [[nodiscard]] Page& currentPage() { return layout_.pages.back(); }

    DocumentLayout& layout_;
    model::Rectangle page_;
    model::Rectangle client_;
    SectionIndex sectionIndex_;
};

/// Moves a row and everything on it down by `dy`.
void moveRowVertically(Row& row, int32_t dy) noexcept;

} // namespace velmo::layout
