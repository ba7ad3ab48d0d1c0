#include "layout/pages/story_formatter.h"

#include "layout/formatter/column_host.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "layout/pages/document_layout.h"
#include "layout/pages/paragraph_settings.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::layout {
namespace {

[[nodiscard]] int64_t bottom(const model::Rectangle& rectangle) noexcept { return int64_t{rectangle.y} + rectangle.height; }

/// One column that takes rows until one passes its bottom; that row and all after it are left
/// out.
class StoryColumn final : public IColumnHost {
public:
    StoryColumn(const model::Rectangle& bounds, int32_t pageRight) noexcept : bounds_(bounds), pageRight_(pageRight) {}

    [[nodiscard]] bool isFull() const noexcept { return full_; }
    [[nodiscard]] std::vector<Row>& rows() noexcept { return rows_; }

    /// Below the last row: a break in the story goes on there instead of a new column.
    [[nodiscard]] int32_t columnTop() const override
    {
        return rows_.empty() ? bounds_.y : static_cast<int32_t>(bottom(rows_.back().bounds));
    }
    [[nodiscard]] int32_t columnLeft() const override { return bounds_.x; }
    [[nodiscard]] int32_t columnRight() const override { return bounds_.x + bounds_.width; }
    [[nodiscard]] int32_t pageRight() const override { return pageRight_; }
    [[nodiscard]] int32_t rowCount() const override { return static_cast<int32_t>(rows_.size()); }

    Row& addRow(Row&& row) override
    {
        if (full_ || (!rows_.empty() && bottom(row.bounds) > bottom(bounds_))) {
            full_ = true;
            leftOut_ = std::move(row);
            return leftOut_;
        }
        return rows_.emplace_back(std::move(row));
    }
    /// None once the column is full, so that no spacing after is added to a row that stays.
    [[nodiscard]] Row* lastRow() override { return full_ || rows_.empty() ? nullptr : &rows_.back(); }
    void startNextPage() override {}
    void startNextColumn() override {}

private:
    model::Rectangle bounds_;
    int32_t pageRight_;
    std::vector<Row> rows_;
    Row leftOut_;
    bool full_ = false;
};

} // namespace

std::vector<Row> StoryFormatter::format(const model::PieceTable& pieceTable, const model::Rectangle& column, int32_t pageRight,
                                        const Page& pageNumberSource)
{
    return formatParagraphs(pieceTable, ParagraphIndex(0), ParagraphIndex(pieceTable.paragraphCount() - 1), column, pageRight,
                            pageNumberSource);
}

std::vector<Row> StoryFormatter::formatParagraphs(const model::PieceTable& pieceTable, ParagraphIndex first, ParagraphIndex last,
                                                  const model::Rectangle& column, int32_t pageRight, const Page& pageNumberSource)
{
    StoryColumn host(column, pageRight);
    RowsController rows(host, measurer_, converter_);
    // Lines of headers and footers are never numbered.
    rows.setLineNumbering(1, 0);
    ParagraphBoxFormatter boxFormatter(rows, measurer_, hyphenation_);
    // Boxes are made anew on every page: page fields show each page's own numbers.
    ParagraphCharacterFormatter characterFormatter(pieceTable, measurer_, converter_);
    characterFormatter.setPageNumbers(pageNumbersOf(pageNumberSource));
    const int32_t end = std::min(last.value(), pieceTable.paragraphCount() - 1);
    for (int32_t index = std::max(0, first.value()); index <= end && !host.isFull(); ++index) {
        const ParagraphIndex paragraphIndex(index);
        const std::unique_ptr<ParagraphBoxCollection> boxes = characterFormatter.format(paragraphIndex);
        if (boxes->boxes.empty())
            continue; // hidden whole: no rows
        boxFormatter.beginParagraph(*boxes, resolveParagraphSettings(document_, pieceTable, converter_, paragraphIndex, column.x,
                                                                      column.x + column.width));
        while (!host.isFull() && boxFormatter.formatNextRow() != FormattingProcess::Finish) {
        }
    }
    return std::move(host.rows());
}

std::optional<HeaderFooterArea> StoryFormatter::layOutArea(const model::PieceTable& pieceTable, const model::Rectangle& available,
                                                           SectionIndex sectionIndex, const Page& page)
{
    std::vector<Row> rows = format(pieceTable, available, page.bounds.x + page.bounds.width, page);
    if (rows.empty())
        return std::nullopt;
    HeaderFooterArea story;
    story.pieceTable = &pieceTable;
    const int64_t contentBottom = bottom(rows.back().bounds);
    story.area.bounds = {available.x, available.y, available.width, static_cast<int32_t>(contentBottom - available.y)};
    story.area.sectionIndex = sectionIndex;
    Column& column = story.area.columns.emplace_back();
    column.bounds = story.area.bounds;
    column.rows = std::move(rows);
    return story;
}

} // namespace velmo::layout
