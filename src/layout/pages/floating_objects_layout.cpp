#include "layout/pages/floating_objects_layout.h"

#include "layout/formatter/rows_controller.h"
#include "layout/pages/page_controller.h"
#include "model/pictures/floating_object.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::layout {
namespace {

[[nodiscard]] bool overlaps(const model::Rectangle& a, const model::Rectangle& b) noexcept
{
    return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width && int64_t{a.y} < int64_t{b.y} + b.height
        && int64_t{b.y} < int64_t{a.y} + a.height;
}

} // namespace

FloatingObjectsLayout::FloatingObjectsLayout(const model::PieceTable& pieceTable, PageController& pages, RowsController& rows,
                                             const model::DocumentModelUnitToLayoutUnitConverter& converter)
    : pieceTable_(pieceTable), pages_(pages), rows_(rows), sizeAndPosition_(converter), areas_(converter, 0)
{
}

void FloatingObjectsLayout::beginPage(Page& page)
{
    if (keptPage_ == page.pageIndex && page.floatingObjects.empty())
        page.floatingObjects = std::move(kept_);
    if (keptPage_ <= page.pageIndex) {
        kept_.clear();
        keptPage_ = -1;
    }
    areas_.clear();
    for (const FloatingObjectBox& object : page.floatingObjects)
        areas_.addObject(object);
    rows_.setTextAreasSource(areas_.isEmpty() ? nullptr : this);
}

void FloatingObjectsLayout::keepForPage(int32_t pageIndex, std::vector<FloatingObjectBox> objects)
{
    keptPage_ = pageIndex;
    kept_ = std::move(objects);
}

void FloatingObjectsLayout::reset() noexcept
{
    restarted_.clear();
    restart_.reset();
    kept_.clear();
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
    const auto* run = dynamic_cast<const model::FloatingObjectAnchorRun*>(&pieceTable_.run(runIndex));
    if (run == nullptr || run->floatingObjectInfo().hidden)
        return false;
    Page& page = pages_.pageForNextRow();
    const auto placed = [&](const FloatingObjectBox& object) { return object.anchorRunIndex == runIndex; };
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
    const FloatingObjectBox& object =
        page.floatingObjects.emplace_back(sizeAndPosition_.createBox(run->floatingObject(), runIndex, run->paragraph().index(), placement));
    if (!object.wrapsText())
        return false;
    areas_.addObject(object);
    rows_.setTextAreasSource(this);
    if (!restart_ && !restarted_.contains(runIndex.value())) {
        if (const std::optional<ParagraphIndex> covered = firstCoveredParagraph(object, rowTop)) {
            restart_ = covered;
            restarted_.insert(runIndex.value());
        }
    }
    return true;
}

std::optional<ParagraphIndex> FloatingObjectsLayout::firstCoveredParagraph(const FloatingObjectBox& object, int32_t rowTop)
{
    if (object.extendedBounds.y >= rowTop)
        return std::nullopt;
    const Column* column = pages_.columnForNextRow();
    if (column == nullptr)
        return std::nullopt;
    for (const Row& row : column->rows) {
        if (overlaps(row.bounds, object.extendedBounds))
            return row.paragraphIndex;
    }
    return std::nullopt;
}

void FloatingObjectsLayout::textAreas(int32_t left, int32_t right, int32_t top, int32_t height, std::vector<TextArea>& areas) const
{
    areas_.textAreas(left, right, top, height, areas);
}

int32_t FloatingObjectsLayout::columnBottom() const
{
    const model::Rectangle& column = pages_.columnBounds();
    return column.y + column.height;
}

} // namespace velmo::layout
