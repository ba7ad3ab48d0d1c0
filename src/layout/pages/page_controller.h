#pragma once

#include "core/positions.h"
#include "layout/formatter/column_host.h"
#include "layout/pages/document_layout.h"
#include "layout/pages/section_page_geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
} // namespace velmo::model

namespace velmo::layout {

/// What keeps a paragraph's rows together on a page.
struct ParagraphKeepRules {
    bool keepLinesTogether = false;
    bool keepWithNext = false;
    bool widowOrphanControl = false;
    bool inTableCell = false;
};

/// Pages, areas and columns for the rows of the main story: a new page area for each section on
/// a page, the section's columns in it, rows moved on to the next column (or page) when they pass
/// its bottom, and the keep rules applied by carrying a paragraph's last rows along:
/// - keep lines together: a paragraph begun lower in a column moves whole to the next one, once;
/// - widow and orphan control: no paragraph leaves a single first row at a column's end or puts
///   a single last row at the next column's top;
/// - keep with next: a paragraph goes along when the paragraph after it begins in the next column.
/// Spacing before is dropped from a row that moves to a column's top.
class PageController final : public IColumnHost {
public:
    /// Where formatting stands, enough to truncate the layout to that point and go on from there.
    struct State {
        int32_t pageCount = 0;
        int32_t areaCount = 0;   // on the last page
        int32_t columnCount = 0; // in the last area
        int32_t rowCount = 0;    // in the last column
        /// Boxes of the layout's last row: a section mark that makes a paragraph of its own is
        /// appended to the row before it.
        int32_t lastRowBoxCount = 0;
        int32_t tableCellCount = 0; // in the last column
        SectionIndex sectionIndex;
        int32_t columnIndex = 0;
        bool sectionStartPending = false; // the next row begins the section's first page or area
        bool newPagePending = false;
        int32_t layoutPageCount = 0;
    };

    /// Raised with a page's index once no more rows will be added to it.
    using PageCompleted = std::function<void(int32_t pageIndex)>;
    /// Raised when a page is made, before its columns are: the page's client bounds may still
    /// move (headers and footers take their room). The page begins section `sectionIndex`, on
    /// the section's first page when `firstPageOfSection`.
    using PageStarted = std::function<void(Page& page, SectionIndex sectionIndex, bool firstPageOfSection)>;

    /// The document, converter and layout outlive the controller. Formatting begins with the first
    /// section.
    PageController(const model::DocumentModel& document, const model::DocumentModelUnitToLayoutUnitConverter& converter,
                   DocumentLayout& layout);

    void setPageCompleted(PageCompleted completed) { pageCompleted_ = std::move(completed); }
    void setPageStarted(PageStarted started) { pageStarted_ = std::move(started); }

    /// Drops the whole layout and begins the first section again.
    void reset();
    [[nodiscard]] State state() const;
    /// Truncates the layout to what it was in `state` and goes on from there. The floating objects
    /// of the last page anchored from `dropObjectsFrom` on go too (all stay without one).
    void restore(const State& state, std::optional<ParagraphIndex> dropObjectsFrom);

    /// A section begins with the next row: a new page (next, odd or even page starts), a new area
    /// on the same page (continuous), or the next column (a column start with as many columns).
    void beginSection(SectionIndex sectionIndex);
    /// The keep rules of the paragraph whose rows come next.
    void beginParagraph(const ParagraphKeepRules& rules);
    /// The last row is placed: the last page is complete and the page count final.
    void finish();

    [[nodiscard]] SectionIndex currentSection() const noexcept { return sectionIndex_; }
    /// The page and column the next row goes into, opened now when they are not yet.
    Page& pageForNextRow();
    /// The column the next row goes into; null while it is not open.
    [[nodiscard]] const Column* columnForNextRow() { return currentColumn(); }
    [[nodiscard]] const model::Rectangle& columnBounds() const noexcept { return columnBounds_[static_cast<size_t>(columnIndex_)]; }

    [[nodiscard]] int32_t columnTop() const override;
    [[nodiscard]] int32_t columnLeft() const override { return columnBounds().x; }
    [[nodiscard]] int32_t columnRight() const override { return columnBounds().x + columnBounds().width; }
    [[nodiscard]] int32_t pageRight() const override { return geometry_.page.x + geometry_.page.width; }
    [[nodiscard]] int32_t rowCount() const override;
    Row& addRow(Row&& row) override;
    [[nodiscard]] Row* lastRow() override;
    void startNextPage() override;
    void startNextColumn() override;

    /// The column a table's rows and cells go into next, opened when needed. Placing a table
    /// bypasses the keep rules: the paragraphs before it stay where they are.
    [[nodiscard]] Column& tableColumn();
    /// The table goes on at the top of the next column (or page).
    void moveTableToNextColumn();

private:
    /// A paragraph whose rows are in the current column, for the keep rules.
    struct PlacedParagraph {
        ParagraphIndex paragraphIndex;
        ParagraphKeepRules rules;
        int32_t firstRow = 0; // its first row's index in the column
        bool beganHere = false; // its first row is in this column
    };

    [[nodiscard]] Column* currentColumn();
    void applySection(SectionIndex sectionIndex);
    void ensureColumn();
    void newPage();
    void newArea(int32_t top);
    void openColumn();
    void completePage();
    /// How many rows at the end of the column must move on with `row`, which does not fit.
    [[nodiscard]] int32_t rowsToCarry(const Row& row);
    /// The next column of the area, or the first of a new page after the last one.
    void advanceColumn() noexcept;
    void moveToNextColumn(std::vector<Row>& rows);
    [[nodiscard]] int32_t bottomOfAreaContent(const PageArea& area) const;

    const model::DocumentModel& document_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    DocumentLayout& layout_;
    PageCompleted pageCompleted_;
    PageStarted pageStarted_;

    SectionIndex sectionIndex_;
    SectionPageGeometry geometry_;
    std::vector<model::Rectangle> columnBounds_;
    int32_t columnIndex_ = 0;
    bool sectionStartPending_ = true;
    bool newPagePending_ = true;
    std::vector<PlacedParagraph> paragraphs_; // those with rows in the current column, in order
    ParagraphKeepRules currentRules_;
    bool keepTogetherTried_ = false;
};

/// Moves a row and everything on it by (`dx`, `dy`).
void moveRow(Row& row, int32_t dx, int32_t dy) noexcept;

} // namespace velmo::layout
