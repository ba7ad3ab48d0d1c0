/*
 * Places floating objects and paragraph frames on the page being filled as the row pass reaches
 * them, and gives the rows the text areas that wrapping ones leave. anchorReached and placeFrame
 * both take the page from pageForNextRow, skip anything already on it, and build a placement from
 * the page and column bounds. Each stores its box on the page, and wrapping boxes also go into
 * areas_, with this object set as the rows' text-area source. beginPage rebuilds areas_ for each
 * new page and brings back objects kept for a page made again. An object that covers rows already
 * laid sets restart_, which the caller reads once through takeRestart.
 */
#include "layout/pages/floating_objects_layout.h"

#include "layout/formatter/rows_controller.h"
#include "layout/pages/document_layout.h"
#include "layout/pages/page_controller.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/pictures/floating_object.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/paragraph_frames.h"
#include "model/pictures/text_box_content_type.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/pictures/text_box_formatting.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// The height a text box growing with its text may take: far past any page, far from overflowing.
constexpr int32_t kUnlimitedHeight = 0x1FFFFFFF;

// Strict overlap: rectangles that only touch do not count, so a at y 0 height 10 and b at y 10 do
// not overlap. The sums are done in int64_t so large coordinates plus sizes cannot overflow.
[[nodiscard]] bool overlaps(const model::Rectangle& a, const model::Rectangle& b) noexcept
{
    return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width && int64_t{a.y} < int64_t{b.y} + b.height
        && int64_t{b.y} < int64_t{a.y} + a.height;
}

} // namespace

FloatingObjectsLayout::FloatingObjectsLayout(const model::DocumentModel& document, const model::PieceTable& pieceTable, PageController& pages,
                                             RowsController& rows, IFontMeasurer& measurer,
                                             const model::DocumentModelUnitToLayoutUnitConverter& converter)
    : pieceTable_(pieceTable), pages_(pages), rows_(rows), sizeAndPosition_(converter), frames_(converter),
      stories_(document, measurer, converter),
      areas_(converter, 0)
{
}

void FloatingObjectsLayout::beginPage(Page& page)
{
    // Kept objects come back only on the page they were kept for, and only while that page has
    // none of its own yet.
    if (keptPage_ == page.pageIndex && page.floatingObjects.empty()) {
        page.floatingObjects = std::move(kept_);
        page.textBoxes = std::move(keptTextBoxes_);
    }
    // Once the kept page is reached or passed, whatever was kept is dropped, used or not. With
    // nothing kept (-1), this clears on every page.
    if (keptPage_ <= page.pageIndex) {
        kept_.clear();
        keptTextBoxes_.clear();
        keptPage_ = -1;
    }
    // areas_ holds only the current page's obstacles, so it starts empty: frames first, then
    // objects.
    areas_.clear();
    for (const ParagraphFrameArea& frame : page.frames)
        areas_.addFrame(frame.box);
    for (const FloatingObjectBox& object : page.floatingObjects)
        areas_.addObject(object);
    // With nothing to flow around, the rows get no source at all.
    rows_.setTextAreasSource(areas_.isEmpty() ? nullptr : this);
}

void FloatingObjectsLayout::keepForPage(int32_t pageIndex, std::vector<FloatingObjectBox> objects, std::vector<TextBoxArea> textBoxes)
{
    keptPage_ = pageIndex;
    kept_ = std::move(objects);
    keptTextBoxes_ = std::move(textBoxes);
}

void FloatingObjectsLayout::reset() noexcept
{
    restarted_.clear();
    restart_.reset();
    kept_.clear();
    keptTextBoxes_.clear();
    keptPage_ = -1;
}

std::optional<ParagraphIndex> FloatingObjectsLayout::takeRestart() noexcept
{
    std::optional<ParagraphIndex> restart = restart_;
    restart_.reset();
    return restart;
}

bool FloatingObjectsLayout::anchorReached(const Box& anchor, int32_t x, int32_t rowTop)
{
    const RunIndex runIndex = anchor.startPos.runIndex;
    // A run that is not an anchor run, or whose object is hidden, places nothing.
    const auto* run = dynamic_cast<const model::FloatingObjectAnchorRun*>(&pieceTable_.run(runIndex));
    if (run == nullptr || run->floatingObjectInfo().hidden)
        return false;
    Page& page = pages_.pageForNextRow();
    const auto placed = [&](const FloatingObjectBox& object) { return object.anchorRunIndex == runIndex; };
    // Rows laid again after a restart meet the same anchor again; the box already on the page
    // stays, and no second one is made.
    if (std::any_of(page.floatingObjects.begin(), page.floatingObjects.end(), placed))
        return false;

    FloatingObjectPlacementInfo placement;
    placement.pageBounds = page.bounds;
    placement.pageClientBounds = page.clientBounds;
    placement.columnBounds = pages_.columnBounds();
    placement.currentHorizontalPosition = x;
    placement.currentRowTop = rowTop;
    placement.pageIndex = page.pageIndex;
    placement.inTable = inTable_;
    FloatingObjectBox box = sizeAndPosition_.createBox(run->floatingObject(), runIndex, run->paragraph().index(), placement);
    // The text box is laid out before the box is stored, so a box that grows with its text is
    // stored at its grown height.
    if (box.isTextBox)
        layOutTextBox(*run, box, page);
    const FloatingObjectBox& object = page.floatingObjects.emplace_back(box);
    // A non-wrapping object stands on the page but changes no text area; true is returned only for
    // an object the rows now flow around.
    if (!object.wrapsText())
        return false;
    areas_.addObject(object);
    rows_.setTextAreasSource(this);
    // Only one restart is pending at a time, and each anchor run asks at most once until reset.
    // Rows laid again therefore cannot ask again for the same object.
    if (!restart_ && !restarted_.contains(runIndex.value())) {
        if (const std::optional<ParagraphIndex> covered = firstCoveredParagraph(object, rowTop)) {
            restart_ = covered;
            restarted_.insert(runIndex.value());
        }
    }
    return true;
}

void FloatingObjectsLayout::placeFrame(ParagraphIndex first, ParagraphIndex last, int32_t rowTop)
{
    Page& page = pages_.pageForNextRow();
    const auto placed = [&](const ParagraphFrameArea& frame) { return frame.box.firstParagraphIndex == first; };
    if (std::any_of(page.frames.begin(), page.frames.end(), placed))
        return;
    const model::Paragraph& paragraph = pieceTable_.paragraph(first);
    const std::optional<model::ParagraphFrameFormatting> properties = model::actualFrameProperties(paragraph);
    if (!properties)
        return;
    FloatingObjectPlacementInfo placement;
    placement.pageBounds = page.bounds;
    placement.pageClientBounds = page.clientBounds;
    placement.columnBounds = pages_.columnBounds();
    // A frame is placed from the column's left edge rather than from a position within the row.
    placement.currentHorizontalPosition = placement.columnBounds.x;
    placement.currentRowTop = rowTop;
    placement.pageIndex = page.pageIndex;
    ParagraphFrameArea frame;
    frame.box = frames_.createBox(*properties, pieceTable_.mergedParagraphFormatting(paragraph), first, placement);
    frame.lastParagraphIndex = last;
    // The frame's paragraphs are formatted in a column at least 1 wide and of practically
    // unlimited height, so they are never cut.
    const model::Rectangle column{frame.box.contentBounds.x, frame.box.contentBounds.y, std::max(1, frame.box.layoutWidth), kUnlimitedHeight};
    std::vector<Row> rows = stories_.formatParagraphs(pieceTable_, first, last, column, page.bounds.x + page.bounds.width, page);
    int32_t contentRight = column.x;
    // The content's right edge is the end of the last visible box of the widest row; trailing
    // invisible boxes are skipped. For example, rows ending at 500 and 620 in a column starting at
    // 100 give a content width of 520.
    for (const Row& row : rows) {
        for (auto box = row.boxes.rbegin(); box != row.boxes.rend(); ++box) {
            if (isVisibleBox(box->kind)) {
                contentRight = std::max(contentRight, box->bounds.x + box->bounds.width);
                break;
            }
        }
    }
    // The height runs from the first row's top to the last row's bottom. For example, a first row
    // at y 200 and a last row at y 260, 20 high, give 80.
    const int32_t contentHeight = rows.empty() ? 0 : rows.back().bounds.y + rows.back().bounds.height - rows.front().bounds.y;
    // fitToContent may shift the frame sideways; the already formatted rows move with it by the
    // returned dx.
    const int32_t dx = frames_.fitToContent(frame.box, *properties, contentRight - column.x, contentHeight, page.pageIndex);
    for (Row& row : rows)
        moveRow(row, dx, 0);
    frame.area.bounds = frame.box.contentBounds;
    frame.area.sectionIndex = page.sectionIndex();
    Column& frameColumn = frame.area.columns.emplace_back();
    frameColumn.bounds = frame.box.contentBounds;
    frameColumn.rows = std::move(rows);
    // Only frames that wrap text become obstacles for later rows; their position is locked once
    // placed.
    if (frame.box.wrapType != model::ParagraphFrameTextWrapType::None) {
        frame.box.positionLocked = true;
        areas_.addFrame(frame.box);
        rows_.setTextAreasSource(this);
    }
    page.frames.push_back(std::move(frame));
}

void FloatingObjectsLayout::layOutTextBox(const model::FloatingObjectAnchorRun& anchor, FloatingObjectBox& object, Page& page)
{
    // Other content kinds are left as they are.
    if (anchor.content().kind() != model::ObjectContentKind::TextBox)
        return;
    const auto& content = static_cast<const model::TextBoxFloatingObjectContent&>(anchor.content());
    const bool grows = content.properties().info().resizeShapeToFitText;
    model::Rectangle available = object.contentBounds;
    if (grows)
        available.height = kUnlimitedHeight;
    std::optional<HeaderFooterArea> text = stories_.layOutArea(content.textBox().pieceTable(), available, page.sectionIndex(), page);
    if (!text)
        return;
    if (grows) {
        // The growth can be negative, so the box can also shrink; every height stays at least 1.
        // For example, content 100 high with text 160 high gives a growth of 60, and bounds of 120
        // become 180.
        const int32_t growth = text->area.bounds.height - object.contentBounds.height;
        object.bounds.height = std::max(1, object.bounds.height + growth);
        object.contentBounds.height = std::max(1, object.contentBounds.height + growth);
        object.extendedBounds.height = std::max(1, object.extendedBounds.height + growth);
    }
    // The laid-out text is stored under the anchor's run and paragraph, so restore can drop it by
    // paragraph.
    page.textBoxes.push_back({object.anchorRunIndex, object.anchorParagraphIndex, std::move(*text)});
}

std::optional<ParagraphIndex> FloatingObjectsLayout::firstCoveredParagraph(const FloatingObjectBox& object, int32_t rowTop)
{
    // Only an object whose extended bounds begin above the current row's top can cover rows
    // already laid.
    if (object.extendedBounds.y >= rowTop)
        return std::nullopt;
    const Column* column = pages_.columnForNextRow();
    if (column == nullptr)
        return std::nullopt;
    // Rows are tried in column order; the first one overlapping gives the paragraph to format
    // again from.
    for (const Row& row : column->rows) {
        if (overlaps(row.bounds, object.extendedBounds))
            return row.paragraphIndex;
    }
    return std::nullopt;
}

void FloatingObjectsLayout::textAreas(int32_t left, int32_t right, int32_t top, int32_t height, std::vector<TextArea>& areas) const
{
    // The text areas left around the page's frames and wrapping objects, as areas_ computes them.
    areas_.textAreas(left, right, top, height, areas);
}

int32_t FloatingObjectsLayout::columnBottom() const
{
    // The bottom of the column being filled, for the rows to measure against.
    const model::Rectangle& column = pages_.columnBounds();
    return column.y + column.height;
}

} // namespace velmo::layout
