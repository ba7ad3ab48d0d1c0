/*
 * Builds the layout's pages, areas and columns as rows arrive, and moves rows that overflow a
 * column on to the next one. State shared across calls is the current section, column index,
 * column bounds and the pending flags for a new page and a section start. ensureColumn creates the
 * page, area and column only when a row or table needs them. addRow places a row and, on overflow,
 * carries earlier rows along according to keep-together, widow/orphan and keep-with-next rules
 * tracked in paragraphs_. state and restore snapshot the ends of the layout and cut back to them
 * when formatting goes back.
 */
#include "layout/pages/page_controller.h"

#include "layout/pages/page_ordinal.h"
#include "model/document_model.h"
#include "model/sections/section.h"

#include <algorithm>
#include <iterator>

namespace velmo::layout {
namespace {

/// A page of 10 pt text holds about 50 rows.
constexpr size_t kExpectedRowsPerPage = 64;

[[nodiscard]] bool endsParagraph(const Row& row) noexcept
{
    // A row ends its paragraph when its last box is a paragraph or section mark; an empty row does
    // not.
    return !row.boxes.empty() && (row.boxes.back().kind == BoxKind::ParagraphMark || row.boxes.back().kind == BoxKind::SectionMark);
}

[[nodiscard]] int64_t bottom(const model::Rectangle& rectangle) noexcept { return int64_t{rectangle.y} + rectangle.height; }

/// Removes a row's spacing before: it stands at a column's top.
void dropSpaceBefore(Row& row) noexcept
{
    // Moving the row's top down by its spacing and shrinking it by the same amount keeps its text
    // where it is while the row itself now starts at that text.
    const int32_t space = row.spaceBefore;
    if (space <= 0)
        return;
    row.spaceBefore = 0;
    row.baseLineOffset -= space;
    row.bounds.y += space;
    row.bounds.height -= space;
}

/// The last row of the layout, wherever it is; null before the first.
template <typename Layout>
auto lastRowOf(Layout& layout) -> decltype(&layout.pages.back().areas.back().columns.back().rows.back())
{
    // The search runs backward and skips empty columns, areas and pages.
    for (auto page = layout.pages.rbegin(); page != layout.pages.rend(); ++page) {
        for (auto area = page->areas.rbegin(); area != page->areas.rend(); ++area) {
            for (auto column = area->columns.rbegin(); column != area->columns.rend(); ++column) {
                if (!column->rows.empty())
                    return &column->rows.back();
            }
        }
    }
    return nullptr;
}

} // namespace

void moveRow(Row& row, int32_t dx, int32_t dy) noexcept
{
    // Every rectangle the row owns moves together, so its boxes stay aligned with the row.
    const auto move = [&](model::Rectangle& bounds) {
        bounds.x += dx;
        bounds.y += dy;
    };
    move(row.bounds);
    move(row.tightBounds);
    for (Box& box : row.boxes)
        move(box.bounds);
    if (row.numberingListBox)
        move(row.numberingListBox->bounds);
    for (ExtendedBox& box : row.extendedBoxes)
        move(box.bounds);
}

PageController::PageController(const model::DocumentModel& document, const model::DocumentModelUnitToLayoutUnitConverter& converter,
                               DocumentLayout& layout)
    : document_(document), converter_(converter), layout_(layout)
{
    reset();
}

void PageController::reset()
{
    layout_.pages.clear();
    layout_.pageCount = 0;
    // Back to section 0 with a new page and a section start pending, so the first row makes the
    // first page.
    applySection(SectionIndex(0));
    sectionStartPending_ = true;
    newPagePending_ = true;
    paragraphs_.clear();
    keepTogetherTried_ = false;
}

void PageController::applySection(SectionIndex sectionIndex)
{
    sectionIndex_ = sectionIndex;
    geometry_ = calculatePageGeometry(document_.section(sectionIndex), converter_);
    columnIndex_ = 0;
    columnBounds_ = calculateColumnBounds(document_.section(sectionIndex).columns(), geometry_.client, converter_);
}

PageController::State PageController::state() const
{
    // Only counts for the last page, area, column and row are recorded, so restore can only cut
    // back content appended after the snapshot.
    State state;
    state.pageCount = static_cast<int32_t>(layout_.pages.size());
    if (!layout_.pages.empty()) {
        const Page& page = layout_.pages.back();
        state.areaCount = static_cast<int32_t>(page.areas.size());
        if (!page.areas.empty()) {
            const PageArea& area = page.areas.back();
            state.columnCount = static_cast<int32_t>(area.columns.size());
            if (!area.columns.empty()) {
                state.rowCount = static_cast<int32_t>(area.columns.back().rows.size());
                state.tableCellCount = static_cast<int32_t>(area.columns.back().tableCells.size());
            }
        }
    }
    if (const Row* row = lastRowOf(layout_))
        state.lastRowBoxCount = static_cast<int32_t>(row->boxes.size());
    state.sectionIndex = sectionIndex_;
    state.columnIndex = columnIndex_;
    state.sectionStartPending = sectionStartPending_;
    state.newPagePending = newPagePending_;
    state.layoutPageCount = layout_.pageCount;
    return state;
}

void PageController::restore(const State& state, std::optional<ParagraphIndex> dropObjectsFrom)
{
    layout_.pages.resize(static_cast<size_t>(state.pageCount));
    if (!layout_.pages.empty()) {
        Page& page = layout_.pages.back();
        if (dropObjectsFrom) {
            // Objects, text boxes and frames anchored at or after the paragraph formatted again
            // are dropped, so that paragraph places them anew.
            std::erase_if(page.floatingObjects,
                          [&](const FloatingObjectBox& object) { return object.anchorParagraphIndex >= *dropObjectsFrom; });
            std::erase_if(page.textBoxes, [&](const TextBoxArea& box) { return box.anchorParagraphIndex >= *dropObjectsFrom; });
            std::erase_if(page.frames, [&](const ParagraphFrameArea& frame) { return frame.box.firstParagraphIndex >= *dropObjectsFrom; });
        }
        page.areas.resize(static_cast<size_t>(state.areaCount));
        // The last page is marked incomplete again, since rows will be added to it.
        page.primaryFormattingComplete = page.secondaryFormattingComplete = false;
        if (!page.areas.empty()) {
            PageArea& area = page.areas.back();
            area.columns.resize(static_cast<size_t>(state.columnCount));
            if (!area.columns.empty()) {
                area.columns.back().rows.resize(static_cast<size_t>(state.rowCount));
                area.columns.back().tableCells.resize(static_cast<size_t>(state.tableCellCount));
            }
        }
    }
    // The last row may have gained boxes since the snapshot; they are trimmed back.
    if (Row* row = lastRowOf(layout_); row && static_cast<int32_t>(row->boxes.size()) > state.lastRowBoxCount)
        row->boxes.resize(static_cast<size_t>(state.lastRowBoxCount));
    layout_.pageCount = state.layoutPageCount;
    applySection(state.sectionIndex);
    newPagePending_ = state.newPagePending;
    sectionStartPending_ = state.sectionStartPending;
    columnIndex_ = state.columnIndex;
    // applySection computed columns from the page's client bounds; inside a continuous area they
    // come from that area's own bounds.
    if (!newPagePending_ && !layout_.pages.empty() && !layout_.pages.back().areas.empty())
        columnBounds_ = calculateColumnBounds(document_.section(sectionIndex_).columns(), layout_.pages.back().areas.back().bounds, converter_);
    paragraphs_.clear();
    keepTogetherTried_ = false;
}

void PageController::beginSection(SectionIndex sectionIndex)
{
    const model::Section& section = document_.section(sectionIndex);
    const model::SectionStartType start = section.generalSettings().startType;
    const int32_t previousColumnCount = static_cast<int32_t>(columnBounds_.size());
    const SectionPageGeometry previous = geometry_;
    applySection(sectionIndex);
    sectionStartPending_ = true;
    paragraphs_.clear();
    if (layout_.pages.empty() || newPagePending_) {
        newPagePending_ = true;
        return;
    }
    // A column or continuous start reuses the current page only when the paper rectangle is
    // unchanged.
    const bool samePaper = previous.page == geometry_.page;
    if (start == model::SectionStartType::Column && samePaper && previousColumnCount == static_cast<int32_t>(columnBounds_.size())) {
        // The next column of the same area; past the last one, a new page.
        sectionStartPending_ = false;
        const PageArea& area = layout_.pages.back().areas.back();
        columnBounds_ = calculateColumnBounds(section.columns(), area.bounds, converter_);
        // The next column is the one after those the area already has. For example, an area of 2
        // columns holding 1 gives index 1; holding 2, it gives a new page.
        columnIndex_ = static_cast<int32_t>(area.columns.size());
        if (columnIndex_ >= static_cast<int32_t>(columnBounds_.size())) {
            newPagePending_ = true;
            columnIndex_ = 0;
            columnBounds_ = calculateColumnBounds(section.columns(), geometry_.client, converter_);
        }
        return;
    }
    if (start == model::SectionStartType::Continuous && samePaper) {
        // A new area on the same page, below what the page holds so far.
        sectionStartPending_ = false;
        const Page& page = layout_.pages.back();
        // The new area starts below the lowest row of the page's last area; if no room is left, a
        // new page follows.
        const int32_t top = bottomOfAreaContent(page.areas.back());
        const int64_t clientBottom = bottom(page.clientBounds);
        if (top < clientBottom) {
            const model::Rectangle area{page.clientBounds.x, top, page.clientBounds.width, static_cast<int32_t>(clientBottom - top)};
            columnBounds_ = calculateColumnBounds(section.columns(), area, converter_);
            layout_.pages.back().areas.push_back(PageArea{area, sectionIndex, {}});
            return;
        }
    }
    newPagePending_ = true;
}

void PageController::beginParagraph(const ParagraphKeepRules& rules)
{
    currentRules_ = rules;
    keepTogetherTried_ = false;
}

void PageController::finish()
{
    // An empty story still gets one page.
    if (layout_.pages.empty())
        ensureColumn(); // a story with nothing to show still has a page
    completePage();
    if (!layout_.pages.empty())
        layout_.pageCount = static_cast<int32_t>(layout_.pages.size()) + layout_.pages.back().numSkippedPages;
    for (Page& page : layout_.pages)
        page.numPages = layout_.pageCount;
}

Column* PageController::currentColumn()
{
    if (newPagePending_ || layout_.pages.empty())
        return nullptr;
    Page& page = layout_.pages.back();
    if (page.areas.empty())
        return nullptr;
    PageArea& area = page.areas.back();
    // A column is current only when it exists as the area's last column at columnIndex_; otherwise
    // ensureColumn still has work to do.
    if (static_cast<int32_t>(area.columns.size()) != columnIndex_ + 1)
        return nullptr;
    return &area.columns.back();
}

int32_t PageController::columnTop() const { return columnBounds().y; }

int32_t PageController::rowCount() const
{
    // rowCount stays const while reusing currentColumn.
    Column* column = const_cast<PageController*>(this)->currentColumn();
    return column ? static_cast<int32_t>(column->rows.size()) : 0;
}

Page& PageController::pageForNextRow()
{
    ensureColumn();
    return layout_.pages.back();
}

Row* PageController::lastRow()
{
    return lastRowOf(layout_);
}

void PageController::ensureColumn()
{
    if (newPagePending_)
        newPage();
    Page& page = layout_.pages.back();
    if (page.areas.empty())
        page.areas.push_back(PageArea{page.clientBounds, sectionIndex_, {}});
    PageArea& area = page.areas.back();
    // Missing columns up to columnIndex_ are created with their precomputed bounds; only the first
    // column reserves room for rows.
    while (static_cast<int32_t>(area.columns.size()) < columnIndex_ + 1) {
        Column& column = area.columns.emplace_back();
        column.bounds = columnBounds_[area.columns.size() - 1];
        if (area.columns.size() == 1)
            column.rows.reserve(kExpectedRowsPerPage);
    }
}

void PageController::newPage()
{
    completePage();
    const model::Section& section = document_.section(sectionIndex_);
    PageOrdinal previous{0, 0};
    if (!layout_.pages.empty())
        previous = {layout_.pages.back().pageOrdinal, layout_.pages.back().numSkippedPages};
    // The ordinal continues from the previous page, or restarts by the section's numbering when a
    // section starts here.
    const PageOrdinal ordinal = calculatePageOrdinal(previous, sectionStartPending_, section.pageNumbering(), section.generalSettings().startType);
    Page& page = layout_.pages.emplace_back();
    page.bounds = geometry_.page;
    page.clientBounds = geometry_.client;
    page.pageIndex = static_cast<int32_t>(layout_.pages.size()) - 1;
    page.pageOrdinal = ordinal.ordinal;
    page.numSkippedPages = ordinal.skippedPages;
    // The count only grows while pages are added; finish sets the final value.
    layout_.pageCount = std::max(layout_.pageCount, static_cast<int32_t>(layout_.pages.size()) + ordinal.skippedPages);
    page.numPages = layout_.pageCount;
    // The callback runs before the pending flags are cleared and is told whether this page starts
    // the section.
    if (pageStarted_)
        pageStarted_(page, sectionIndex_, sectionStartPending_);
    newPagePending_ = false;
    sectionStartPending_ = false;
    columnIndex_ = 0;
    columnBounds_ = calculateColumnBounds(section.columns(), page.clientBounds, converter_);
}

void PageController::completePage()
{
    // Each page is completed once, so the callback fires at most once per page.
    if (layout_.pages.empty() || layout_.pages.back().primaryFormattingComplete)
        return;
    layout_.pages.back().primaryFormattingComplete = true;
    if (pageCompleted_)
        pageCompleted_(static_cast<int32_t>(layout_.pages.size()) - 1);
}

int32_t PageController::bottomOfAreaContent(const PageArea& area) const
{
    int64_t lowest = area.bounds.y;
    for (const Column& column : area.columns) {
        if (!column.rows.empty())
            lowest = std::max(lowest, bottom(column.rows.back().bounds));
    }
    return static_cast<int32_t>(lowest);
}

Row& PageController::addRow(Row&& row)
{
    // The first row of a new or empty column is moved to the column's top.
    const bool fresh = currentColumn() == nullptr;
    ensureColumn();
    Column* column = currentColumn();
    if (fresh || column->rows.empty())
        moveRow(row, 0, column->bounds.y - row.bounds.y);
    // A new tracking entry starts when a paragraph begins or changes; firstRow is its first row's
    // index in this column.
    if (row.has(RowProcessingFlag::FirstParagraphRow) || paragraphs_.empty() || paragraphs_.back().paragraphIndex != row.paragraphIndex) {
        paragraphs_.push_back({row.paragraphIndex, currentRules_, static_cast<int32_t>(column->rows.size()),
                               row.has(RowProcessingFlag::FirstParagraphRow)});
    }
    // A row that fits stays. The first row of a column always stays, even when taller than the
    // column, so every row lands somewhere.
    if (column->rows.empty() || bottom(row.bounds) <= bottom(column->bounds))
        return column->rows.emplace_back(std::move(row));

    // The carried rows leave this column together with the overflowing row and go to the next
    // column in order.
    const int32_t carried = rowsToCarry(row);
    std::vector<Row> moving;
    moving.reserve(static_cast<size_t>(carried) + 1);
    const auto firstMoved = column->rows.end() - carried;
    std::move(firstMoved, column->rows.end(), std::back_inserter(moving));
    column->rows.erase(firstMoved, column->rows.end());
    moving.push_back(std::move(row));
    moveToNextColumn(moving);
    return currentColumn()->rows.back();
}

int32_t PageController::rowsToCarry(const Row& row)
{
    const Column& column = *currentColumn();
    const int32_t rows = static_cast<int32_t>(column.rows.size());
    const PlacedParagraph& current = paragraphs_.back();
    // placed counts the rows of the paragraph that are already in this column.
    const int32_t placed = rows - current.firstRow; // rows of the paragraph already in this column
    // Inside a table cell nothing is carried.
    if (currentRules_.inTableCell)
        return 0;
    int32_t carry = 0;
    bool whole = placed == 0;
    // A paragraph can move whole only if it began in this column and is not its first row, so the
    // column keeps some rows.
    const bool movable = current.beganHere && current.firstRow > 0;
    // Keep-together is tried once per paragraph; if the paragraph overflows again in the next
    // column, it splits there.
    if (placed > 0 && movable && currentRules_.keepLinesTogether && !keepTogetherTried_) {
        keepTogetherTried_ = true;
        carry = placed;
        whole = true;
    } else if (placed > 0 && currentRules_.widowOrphanControl) {
        const bool last = endsParagraph(row);
        // A single first row, or two rows of a three-row paragraph, move with the rest.
        if (movable && (placed == 1 || (last && placed == 2))) {
            carry = placed; // no single first row left behind
            whole = true;
        } else if (last && placed >= 2) {
            // For example, with 3 rows placed and the last row overflowing, 1 is carried, leaving
            // 2 behind and putting 2 at the next column's top.
            carry = 1; // no single last row at the next column's top
        }
    }
    // Earlier paragraphs that keep with the next follow it, as far back as the chain of
    // keep-with-next runs outside table cells.
    if (whole) {
        // Paragraphs kept with this one go along.
        for (auto paragraph = paragraphs_.rbegin() + 1; paragraph != paragraphs_.rend(); ++paragraph) {
            if (!paragraph->rules.keepWithNext || paragraph->rules.inTableCell)
                break;
            carry = rows - paragraph->firstRow;
        }
    }
    // Carrying every row would leave the column empty; then nothing is carried and the row moves
    // alone.
    return carry < rows ? carry : 0;
}

void PageController::advanceColumn() noexcept
{
    ++columnIndex_;
    // Past the last column, a new page is pending and numbering of columns starts at 0.
    if (columnIndex_ >= static_cast<int32_t>(columnBounds_.size())) {
        newPagePending_ = true;
        columnIndex_ = 0;
    }
}

void PageController::moveToNextColumn(std::vector<Row>& rows)
{
    const model::Rectangle from = columnBounds();
    advanceColumn();
    ensureColumn();
    Column* column = currentColumn();
    // Spacing before is dropped at the top of a column.
    dropSpaceBefore(rows.front());
    const int32_t dx = column->bounds.x - from.x;
    // dx follows the columns' offset; dy puts the first moved row at the new column's top.
    const int32_t dy = column->bounds.y - rows.front().bounds.y;
    std::vector<PlacedParagraph> paragraphs;
    for (Row& row : rows) {
        moveRow(row, dx, dy);
        if (paragraphs.empty() || paragraphs.back().paragraphIndex != row.paragraphIndex) {
            // Keep rules of known paragraphs are kept. paragraphs_ is rebuilt for the new column
            // with row indices counted there.
            const auto known = std::find_if(paragraphs_.begin(), paragraphs_.end(),
                                            [&](const PlacedParagraph& placed) { return placed.paragraphIndex == row.paragraphIndex; });
            const ParagraphKeepRules rules = known != paragraphs_.end() ? known->rules : currentRules_;
            paragraphs.push_back({row.paragraphIndex, rules, static_cast<int32_t>(column->rows.size()),
                                  row.has(RowProcessingFlag::FirstParagraphRow)});
        }
        column->rows.push_back(std::move(row));
    }
    paragraphs_ = std::move(paragraphs);
}

void PageController::startNextPage()
{
    // Breaks before anything is placed are ignored, so no blank page or column is made.
    if (currentColumn() == nullptr || currentColumn()->rows.empty())
        return;
    newPagePending_ = true;
    columnIndex_ = 0;
    columnBounds_ = calculateColumnBounds(document_.section(sectionIndex_).columns(), geometry_.client, converter_);
    paragraphs_.clear();
}

void PageController::startNextColumn()
{
    if (currentColumn() == nullptr || currentColumn()->rows.empty())
        return;
    if (columnIndex_ + 1 >= static_cast<int32_t>(columnBounds_.size())) {
        startNextPage();
        return;
    }
    ++columnIndex_;
    paragraphs_.clear();
}

Column& PageController::tableColumn()
{
    ensureColumn();
    // Tracking restarts here, so rows before a table are not carried along with rows after it.
    paragraphs_.clear();
    return *currentColumn();
}

void PageController::moveTableToNextColumn()
{
    ensureColumn();
    // The column is made first, so advancing leaves it behind even when it was not created yet.
    advanceColumn();
    ensureColumn();
    paragraphs_.clear();
}

} // namespace velmo::layout
