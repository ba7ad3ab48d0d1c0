/*
 * Lays out a paragraph's measured boxes into rows and hands each finished row to the column host.
 * beginParagraph sets the row frame from the indents, spacing and line-spacing rule. The caller
 * then adds boxes, tabs, hyphens and the list marker one at a time, checks that each fits, rolls
 * back when it must, and calls endRow. endRow computes the height, puts the boxes on a baseline
 * and passes a copy to the host. initRow resets the per-row state (x_, heights, pending aligned
 * tabs, text areas) for each new row. With a text-areas source set, rows split into areas around
 * objects, and a row that grows taller than its band may have to be restarted.
 */
#include "layout/formatter/rows_controller.h"

#include "core/editor_exception.h"
#include "layout/fonts/font_measurer.h"
#include "layout/formatter/column_host.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>
#include <string_view>

namespace velmo::layout {
namespace {

[[nodiscard]] bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

[[nodiscard]] int32_t right(const Box& box) noexcept { return box.bounds.x + box.bounds.width; }

// A row that finds no text area moves down one unit at a time; this bounds the search even when
// the column has no bottom to speak of.
constexpr int32_t kMaxRowMoveSteps = 1 << 16;

/// Boxes whose right edge an aligned tab lines up: not white space, not a mark ending the line.
[[nodiscard]] bool alignsOnTab(const Box& box) noexcept
{
    return !isSpaceBox(box.kind) && !isLineEndingBox(box.kind) && box.kind != BoxKind::FloatingObjectAnchor;
}

} // namespace

RowsController::RowsController(IColumnHost& host, const IFontMeasurer& measurer,
                               const model::DocumentModelUnitToLayoutUnitConverter& converter)
    : host_(host), measurer_(measurer), converter_(converter)
{
    // Until resume is called, the first row starts at the top of the host's current column.
    currentY_ = host_.columnTop();
}

void RowsController::beginParagraph(const ParagraphBoxCollection& collection, const ParagraphLayoutSettings& settings)
{
    // The collection is kept by pointer, so it must stay alive until the paragraph's last row has
    // been ended.
    collection_ = &collection;
    formatting_ = settings.formatting;
    inTableCell_ = settings.inTableCell;
    try {
        // Each paragraph gets its own calculator, because the line-spacing rule belongs to the
        // paragraph's formatting.
        lineSpacing_ = LineSpacingCalculatorBase::getLineSpacingCalculator(formatting_.lineSpacingType(), formatting_.lineSpacing(), converter_);
    } catch (const core::EditorException&) {
        // A multiplier the model should never hold: lay the paragraph out single-spaced.
        lineSpacing_ = std::make_unique<SingleSpacingCalculator>();
    }
    // Both edges are in layout units: for example, a column of 1000..10000 with indents that
    // convert to 500 and 300 gives a paragraph frame of 1500..9700.
    paragraphLeft_ = settings.columnLeft + converter_.toLayoutUnits(formatting_.leftIndent());
    paragraphRight_ = settings.columnRight - converter_.toLayoutUnits(formatting_.rightIndent());
    const int32_t firstLineIndent = converter_.toLayoutUnits(formatting_.firstLineIndent());
    switch (formatting_.firstLineIndentType()) {
    case model::ParagraphFirstLineIndent::None: firstRowIndent_ = 0; break;
    case model::ParagraphFirstLineIndent::Indented: firstRowIndent_ = firstLineIndent; break;
    // A hanging indent is negative, so the first row starts left of the left indent: with
    // paragraphLeft_ 1500 and a converted indent of 500, the first row starts at 1000.
    case model::ParagraphFirstLineIndent::Hanging: firstRowIndent_ = -firstLineIndent; break;
    }
    const bool hanging = formatting_.firstLineIndentType() == model::ParagraphFirstLineIndent::Hanging;
    tabs_.beginParagraph(settings.tabs, hanging, formatting_.leftIndent(), settings.defaultTabWidth, settings.columnLeft, inTableCell_,
                         converter_);
    spacingAfter_ = settings.spacingAfter;
    paragraphHasRow_ = false;
    hostColumnLeft_ = host_.columnLeft();
    hostColumnRight_ = host_.columnRight();

    minBandHeight_ = 0;
    rowRestarts_ = 0;
    // This needs the frame and lineSpacing_ set above, because initRow reads both to size the row
    // and its default height.
    initRow(firstRowIndent_);
    // The gap between two paragraphs is the larger of the two spacings, not their sum.
    const int32_t previousAfter = previousSpacingAfterRecorded_ ? previousSpacingAfter_ : 0;
    // For example, a spacing before of 240 after a spacing after of 360 gives 0, and a spacing
    // before of 480 gives 120.
    row_.spaceBefore = std::max(0, settings.spacingBefore - previousAfter);
    row_.set(RowProcessingFlag::FirstParagraphRow);
    // This comes after spaceBefore is set, because the text areas are searched for below that
    // spacing.
    placeRowInTextAreas();
}

void RowsController::resetSpacingBefore()
{
    row_.spaceBefore = 0;
    // The areas depend on the spacing before, so they are found again for the row's new text top.
    placeRowInTextAreas();
}

void RowsController::endParagraph()
{
    // Without a row of its own, the paragraph must not take the previous paragraph's last row, so
    // nothing is added.
    Row* last = paragraphHasRow_ ? host_.lastRow() : nullptr;
    if (!last)
        return;
    // The height before the spacing after is kept, so the row's own height can still be told apart
    // from the gap that follows it.
    last->lastParagraphRowOriginalHeight = last->bounds.height;
    last->bounds.height += spacingAfter_;
    last->set(RowProcessingFlag::LastParagraphRow);
    currentY_ = last->bounds.y + last->bounds.height;
    // The next paragraph starts below the spacing after, and the pending row follows there.
    row_.bounds.y = currentY_;
    previousSpacingAfter_ = spacingAfter_;
    previousSpacingAfterRecorded_ = true;
}

void RowsController::initRow(int32_t indent)
{
    // The boxes' vector is kept: rows are built in it and copied out at their size.
    std::vector<Box> boxes = std::move(row_.boxes);
    boxes.clear();
    // Assigning a fresh Row clears every flag, part and marker of the previous row; only the box
    // vector moved out above survives.
    row_ = Row{};
    row_.boxes = std::move(boxes);
    row_.paragraphIndex = collection_->paragraphIndex;
    row_.bounds.x = paragraphLeft_ + indent;
    row_.bounds.y = currentY_;
    row_.bounds.width = paragraphRight_ - row_.bounds.x;
    x_ = contentStartX_ = row_.bounds.x;
    areaRight_ = paragraphRight_;
    textAreasChanged_ = false;
    suppressOverflow_ = false;
    maxAscentAndFree_ = maxDescent_ = maxPictureHeight_ = 0;
    rowHeight_ = lineSpacing_->defaultRowHeight();
    heightRunIndex_ = -1;
    tabs_.clearPending();
    // A row under a single decimal tab gets an invisible pending tab that shifts the row's text
    // offset instead of a box.
    if (tabs_.singleDecimalTab())
        tabs_.pushAlignedTab(TabsController::kTextOffsetTab, *tabs_.singleDecimalTab());
    const bool counted = !formatting_.suppressLineNumbers() && !inTableCell_;
    const bool shown = counted && lineNumberStep_ > 0 && lineNumber_ % lineNumberStep_ == 0;
    row_.lineNumber = !counted ? 0 : shown ? lineNumber_ : -lineNumber_;
}

void RowsController::findTextAreas(int32_t top, int32_t height, std::vector<TextArea>& areas) const
{
    // The text stands below the row's spacing before.
    const auto textTop = static_cast<int32_t>(std::min<int64_t>(int64_t{top} + row_.spaceBefore, INT32_MAX));
    textAreasSource_->textAreas(row_.bounds.x, paragraphRight_, textTop, height, areas);
}

void RowsController::placeRowInTextAreas()
{
    // Areas are only searched while the row is empty; once boxes are placed their x positions
    // depend on the current areas.
    if (!textAreasSource_ || !row_.boxes.empty())
        return;
    row_.innerBoxRanges.clear();
    findTextAreas(currentY_, bandHeight(), areas_);
    if (areas_.empty()) {
        const int32_t bottom = textAreasSource_->columnBottom();
        int32_t y = currentY_;
        // The row moves down one unit at a time until some area appears, the column bottom is
        // passed or the step limit is hit.
        for (int32_t step = 0; areas_.empty() && y <= bottom && step < kMaxRowMoveSteps; ++step) {
            ++y;
            findTextAreas(y, bandHeight(), areas_);
        }
        currentY_ = row_.bounds.y = y;
        // Past the column's bottom the row keeps its whole width; the column's fit test moves it on.
        if (areas_.empty())
            areas_.push_back({row_.bounds.x, std::max(paragraphRight_, row_.bounds.x + 1)});
    }
    // This records the band the areas were found for, which checkTextAreas compares the growing
    // row height against.
    minBandHeight_ = bandHeight();
    const TextArea& first = areas_.front();
    // A row whose one area is the whole row keeps no parts; otherwise the first part starts at box
    // 0.
    if (areas_.size() > 1 || first.left != row_.bounds.x || first.right != paragraphRight_)
        row_.innerBoxRanges.push_back({0, first.left, first.right});
    enterArea(0);
}

void RowsController::enterArea(size_t index)
{
    areaIndex_ = index;
    const TextArea& area = areas_[index];
    areaRight_ = area.right;
    x_ = area.left;
    // Only the first area moves the content start and text offset; later areas only move x_.
    if (index == 0) {
        contentStartX_ = x_;
        row_.textOffset = x_ - row_.bounds.x;
    }
}

bool RowsController::moveToNextArea()
{
    if (!textAreasSource_ || areaIndex_ + 1 >= areas_.size())
        return false;
    // Pending aligned tabs belong to the area being left, so they are expanded there before x_
    // jumps to the next area.
    while (tabs_.hasAlignedTab())
        expandLastAlignedTab();
    enterArea(areaIndex_ + 1);
    const TextArea& area = areas_[areaIndex_];
    // Each later part records the index of its first box and its area's edges.
    row_.innerBoxRanges.push_back({boxCount(), area.left, area.right});
    suppressOverflow_ = false;
    return true;
}

void RowsController::restartRow()
{
    // The current indent is kept, so a restarted first row still carries the first-line indent.
    const int32_t indent = row_.bounds.x - paragraphLeft_;
    const int32_t spaceBefore = row_.spaceBefore;
    const bool firstRow = row_.has(RowProcessingFlag::FirstParagraphRow);
    // Raising minBandHeight_ to the height the row reached makes the new search cover that taller
    // band.
    minBandHeight_ = std::max(minBandHeight_, rowHeight_);
    // Counting restarts bounds them through canRestartRow.
    ++rowRestarts_;
    initRow(indent);
    row_.spaceBefore = spaceBefore;
    if (firstRow)
        row_.set(RowProcessingFlag::FirstParagraphRow);
    placeRowInTextAreas();
}

int32_t RowsController::maxBoxWidth() const noexcept
{
    // The width is at least 1 even when x_ has reached or passed the right edge, so callers always
    // get a positive width.
    return static_cast<int32_t>(std::clamp<int64_t>(effectiveRight() - x_, 1, 0x3FFFFFFF));
}

void RowsController::updateRowHeight(const Box& box)
{
    if (box.kind == BoxKind::FloatingObjectAnchor)
        return;
    // A line break or a paragraph mark gives its font's height only to a row without text.
    const bool ending = box.kind == BoxKind::LineBreak || box.kind == BoxKind::ParagraphMark || box.kind == BoxKind::SectionMark;
    if (ending && (maxAscentAndFree_ + maxDescent_ > 0 || maxPictureHeight_ > 0))
        return;
    if (box.kind == BoxKind::InlinePicture || box.kind == BoxKind::InlineCustomObject) {
        maxPictureHeight_ = std::max(maxPictureHeight_, box.bounds.height);
        // Resetting heightRunIndex_ lets the next text box take its run's fonts in again, which
        // the max operations keep harmless.
        rowHeight_ = lineSpacing_->calcRowHeightFromInlineObject(rowHeight_, maxPictureHeight_, maxDescent_);
        heightRunIndex_ = -1;
        checkTextAreas();
        return;
    }
    // Once per run: every box of a run has the run's fonts.
    if (box.startPos.runIndex.value() == heightRunIndex_)
        return;
    // Taking each run only once means a run of many boxes costs one font lookup.
    heightRunIndex_ = box.startPos.runIndex.value();
    const FontInfo& own = measurer_.fontInfo(box.fontIndex);
    // Raised and lowered text counts with its base font, so scripts never change the row height.
    const FontInfo& font = own.baseFontIndex >= 0 ? measurer_.fontInfo(own.baseFontIndex) : own;
    maxAscentAndFree_ = std::max(maxAscentAndFree_, font.ascentAndFree());
    maxDescent_ = std::max(maxDescent_, font.descent);
    rowHeight_ = lineSpacing_->calcRowHeight(rowHeight_, maxAscentAndFree_ + maxDescent_);
    checkTextAreas();
}

void RowsController::checkTextAreas()
{
    // Only a band taller than the one the areas were found for can change them.
    if (!textAreasSource_ || textAreasChanged_ || !canRestartRow() || rowHeight_ <= minBandHeight_ || areas_.empty())
        return;
    findTextAreas(currentY_, rowHeight_, scratchAreas_);
    // If the taller band yields the same areas, they are accepted for that band, which avoids
    // comparing again until the row grows further.
    if (scratchAreas_ != areas_)
        textAreasChanged_ = true;
    else
        minBandHeight_ = rowHeight_;
}

void RowsController::recomputeRowHeight()
{
    // After a rollback the heights are rebuilt from scratch by replaying the marker and every
    // remaining box.
    maxAscentAndFree_ = maxDescent_ = maxPictureHeight_ = 0;
    rowHeight_ = lineSpacing_->defaultRowHeight();
    heightRunIndex_ = -1;
    if (row_.numberingListBox)
        updateRowHeight(*row_.numberingListBox);
    // This reset comes after the marker, so the first box's run is counted even when it shares the
    // marker's run index.
    heightRunIndex_ = -1;
    for (const Box& box : row_.boxes)
        updateRowHeight(box);
}

void RowsController::addBox(const Box& source, int32_t startText, int32_t endText, int32_t width)
{
    Box& box = row_.boxes.emplace_back(source);
    // A box lies in one run, so a part of it is an offset range of that run.
    const int32_t runStart = collection_->textIndex(source.startPos) - source.startPos.offset;
    box.startPos.offset = startText - runStart;
    box.endPos = box.startPos;
    box.endPos.offset = endText - runStart;
    box.bounds.x = x_;
    box.bounds.width = width;
    if (isSpaceBox(box.kind))
        box.minWidth = width;
    x_ += width;
    row_.processingFlags |= collection_->rowFlagsOf(box);
    updateRowHeight(box);
}

void RowsController::addHyphenBox(const Box& preceding)
{
    // `preceding` may be one of the row's boxes, which the append below can move.
    const Box copy = preceding;
    Box& box = row_.boxes.emplace_back(copy);
    box.kind = BoxKind::Hyphen;
    // The hyphen occupies no text: it sits at the end position of the box it follows, in that
    // box's font.
    box.startPos = box.endPos = copy.endPos;
    box.bounds.x = x_;
    box.bounds.width = measurer_.fontInfo(copy.fontIndex).dashWidth;
    box.minWidth = 0;
    x_ += box.bounds.width;
}

TabStop RowsController::nextTab()
{
    // Pending aligned tabs are expanded first, so x_ already includes their widths when the next
    // stop is chosen.
    while (tabs_.hasAlignedTab())
        expandLastAlignedTab();
    return tabs_.nextTab(x_);
}

void RowsController::addTabBox(const Box& source, const TabStop& stop)
{
    const auto boxIndex = boxCount();
    const int32_t start = collection_->textIndex(source.startPos);
    const bool left = stop.tab.alignment == model::TabAlignmentType::Left;
    // A left tab gets its width at once, for example stop 3000 minus x_ 2200 gives 800. An aligned
    // tab starts at width 0 and is widened when expanded.
    addBox(source, start, start, left ? std::max(0, stop.position - x_) : 0);
    Box& box = row_.boxes.back();
    box.leader = stop.tab.leader;
    if (left)
        setLeaderCount(box, stop.tab.leader);
    else
        tabs_.pushAlignedTab(boxIndex, stop);
    // Default stops never allow overflow, and only the first stop beyond the indent records where
    // overflow starts.
    if (!stop.tab.isDefault && stop.position > paragraphRight_ && !suppressOverflow_) {
        // A stop beyond the right indent lets the rest of the row run on, but never off the
        // paper: up to the page's right edge, or the stop when that is further.
        suppressOverflow_ = true;
        suppressedFromBox_ = boxIndex;
        overflowRight_ = std::max<int64_t>(host_.pageRight(), stop.position);
    }
}

void RowsController::setLeaderCount(Box& tabBox, model::TabLeaderType leader) const
{
    if (leader == model::TabLeaderType::None) {
        // A leader count of -1 marks a tab without a leader.
        tabBox.leaderCount = -1;
        return;
    }
    const int32_t characterWidth = TabsController::leaderCharacterWidth(leader, measurer_.fontInfo(tabBox.fontIndex));
    // For example, a tab 800 wide with a leader character 100 wide gets 8 leader characters; the
    // divisor is at least 1.
    tabBox.leaderCount = tabBox.bounds.width / std::max(1, characterWidth);
}

void RowsController::expandLastAlignedTab()
{
    // Tabs are popped last pushed first. Each expansion shifts every box after its tab, including
    // the boxes of tabs still pending.
    const TabsController::PendingTab pending = tabs_.popAlignedTab();
    // The invisible tab of a single-decimal-tab row has no box: the row's text moves instead.
    const bool invisible = pending.boxIndex == TabsController::kTextOffsetTab;
    // A tab whose box was rolled back is dropped without moving anything.
    if (!invisible && pending.boxIndex >= boxCount())
        return;
    const auto firstAfter = static_cast<size_t>(invisible ? 0 : pending.boxIndex + 1);
    const int32_t tabLeft = invisible ? contentStartX_ : row_.boxes[static_cast<size_t>(pending.boxIndex)].bounds.x;
    const int32_t stop = pending.stop.position;
    int32_t textRight = tabLeft;
    // textRight ends as the right edge of the last box after the tab that lines up on it, or the
    // tab's left if none does.
    for (size_t index = firstAfter; index < row_.boxes.size(); ++index) {
        if (alignsOnTab(row_.boxes[index]))
            textRight = right(row_.boxes[index]);
    }
    // Text after a stop within the paragraph ends at its right indent at the latest; after a
    // stop beyond it, at the paper's edge (or the stop), like every other box of such a row.
    const int64_t limit = paragraphRight_ >= stop ? int64_t{paragraphRight_} : effectiveRight();
    // adjust shortens a width so the shifted text ends at the limit, and never makes it negative.
    const auto adjust = [&](int32_t width) {
        if (int64_t{textRight} + width > limit)
            width = static_cast<int32_t>(limit - textRight);
        return std::max(0, width);
    };
    int32_t width = 0;
    switch (pending.stop.tab.alignment) {
    case model::TabAlignmentType::Left: width = std::max(0, stop - tabLeft); break;
    // The text is centred on the stop: with tabLeft 1000, textRight 1600 and stop 2000, the width
    // is 300 + 400 = 700, so the text spans 1700..2300.
    case model::TabAlignmentType::Center: width = adjust(static_cast<int32_t>((int64_t{textRight} - tabLeft) / 2 + stop - textRight)); break;
    // The text ends on the stop: with stop 2000 and textRight 1600, the width is 400.
    case model::TabAlignmentType::Right: width = std::max(0, stop - textRight); break;
    // The decimal point lands on the stop: with the point at 1500 and stop 2000, the width is 500.
    case model::TabAlignmentType::Decimal: width = adjust(stop - decimalPointX(static_cast<int32_t>(firstAfter))); break;
    }
    if (invisible) {
        row_.textOffset += width;
    } else {
        Box& tabBox = row_.boxes[static_cast<size_t>(pending.boxIndex)];
        tabBox.bounds.width = width;
        setLeaderCount(tabBox, pending.stop.tab.leader);
    }
    for (size_t index = firstAfter; index < row_.boxes.size(); ++index)
        row_.boxes[index].bounds.x += width;
    x_ += width;
}

int32_t RowsController::decimalPointX(int32_t firstBox) const
{
    bool digitSeen = false;
    int32_t lastRight = firstBox > 0 ? right(row_.boxes[static_cast<size_t>(firstBox - 1)]) : contentStartX_;
    for (size_t index = static_cast<size_t>(firstBox); index < row_.boxes.size(); ++index) {
        const Box& box = row_.boxes[index];
        if (!alignsOnTab(box))
            continue;
        const std::u16string_view text = collection_->boxText(box);
        for (size_t at = 0; at < text.size(); ++at) {
            const char16_t c = text[at];
            const std::u16string_view rest = text.substr(at);
            const bool separator = !decimalSeparator_.empty() && rest.starts_with(decimalSeparator_);
            const bool grouping = !groupSeparator_.empty() && rest.starts_with(groupSeparator_);
            // The point is the decimal separator, or the first character after a digit that is
            // neither a digit nor a group separator. In "1,234.5" the comma is skipped and the
            // point found; in "12a" it falls at the "a".
            const bool point = separator || (digitSeen && !isDigit(c) && !grouping);
            if (point)
                return box.bounds.x + measurer_.textWidth(box.fontIndex, text.substr(0, at));
            digitSeen = digitSeen || isDigit(c);
        }
        lastRight = right(box);
    }
    // Without a point, the text's right edge lines up on the stop as if it were right-aligned.
    return lastRight;
}

void RowsController::addNumberingListBox()
{
    if (!collection_->numberingListMarker)
        return;
    const NumberingListMarker& marker = *collection_->numberingListMarker;
    Box box = marker.box;
    const int32_t start = contentStartX_;
    const int32_t textWidth = box.bounds.width;
    switch (marker.alignment) {
    case model::ListNumberAlignment::Left: box.bounds.x = start; break;
    // The marker is aligned on the content start: a right-aligned marker 300 wide at 1000 starts
    // at 700.
    case model::ListNumberAlignment::Right: box.bounds.x = start - textWidth; break;
    case model::ListNumberAlignment::Center: box.bounds.x = static_cast<int32_t>(start - textWidth / 2); break;
    }
    const int32_t markerRight = box.bounds.x + textWidth;
    int32_t separatorWidth = 0;
    if (marker.legacy && marker.separator != 0) {
        // For example, with start 1000, legacyIndent 400, markerRight 1300 and legacySpace 200,
        // the separator runs to 1500 and is 200 wide.
        int32_t end = std::max(start + marker.legacyIndent, markerRight + marker.legacySpace);
        if (formatting_.firstLineIndentType() == model::ParagraphFirstLineIndent::Hanging)
            end = std::max(end, paragraphLeft_);
        separatorWidth = std::max(0, end - markerRight);
    } else if (marker.separator == u'\t') {
        // A tab separator runs to the next tab stop after the marker's text.
        separatorWidth = tabs_.nextTab(markerRight).position - markerRight;
    } else if (marker.separator != 0) {
        separatorWidth = marker.separatorWidth;
    }
    box.bounds.width = textWidth + separatorWidth;
    x_ = contentStartX_ = box.bounds.x + box.bounds.width;
    // The final pass lays the row's boxes from its left plus the text offset: after the marker.
    row_.textOffset = contentStartX_ - row_.bounds.x;
    row_.numberingListBox = box;
    updateRowHeight(box);
    // The reset lets the first text box take its run in even when it shares the marker's run
    // index.
    heightRunIndex_ = -1;
}

void RowsController::rollbackTo(int32_t count)
{
    if (count >= boxCount())
        return;
    // A negative count empties the row.
    row_.boxes.resize(static_cast<size_t>(std::max(0, count)));
    tabs_.forgetFrom(count);
    // The overflow allowance goes when the tab box that granted it is dropped.
    if (suppressOverflow_ && suppressedFromBox_ >= count)
        suppressOverflow_ = false;
    x_ = row_.boxes.empty() ? contentStartX_ : right(row_.boxes.back());
    if (row_.innerBoxRanges.size() > 1)
        rollbackTextAreas();
    // Bits 0-4 come from the boxes that stay.
    row_.processingFlags &= static_cast<uint16_t>(~0x1Fu);
    for (const Box& box : row_.boxes)
        row_.processingFlags |= collection_->rowFlagsOf(box);
    recomputeRowHeight();
}

void RowsController::rollbackTextAreas()
{
    auto& parts = row_.innerBoxRanges;
    // Parts whose first box lies beyond the kept boxes are removed; a part starting exactly at the
    // count is kept, empty.
    while (parts.size() > 1 && parts.back().firstBox > boxCount())
        parts.pop_back();
    const RowPart& part = parts.back();
    for (size_t index = 0; index < areas_.size(); ++index) {
        // The area is found by its left edge, and the last match wins.
        if (areas_[index].left == part.left)
            areaIndex_ = index;
    }
    areaRight_ = part.right;
    // A part the rollback emptied starts at its area's left.
    if (parts.size() > 1 && part.firstBox == boxCount())
        x_ = part.left;
}

bool RowsController::tryToRemoveLastTabBox()
{
    // At least two boxes are required, so removing the tab never empties the row; there must also
    // still be room left.
    if (boxCount() < 2 || row_.boxes.back().kind != BoxKind::TabSpace || !haveAvailableSpaceInRow())
        return false;
    rollbackTo(boxCount() - 1);
    return true;
}

void RowsController::placeBoxesVertically(Row& row) const
{
    const int32_t fixed = lineSpacing_->fixedBaseLineOffset();
    // Until the final pass runs: the baseline under the tallest ascent (or where Exactly fixes it).
    row.baseLineOffset = row.spaceBefore + (fixed > 0 ? fixed : std::max(maxAscentAndFree_, maxPictureHeight_));
    const int32_t baseline = row.bounds.y + row.baseLineOffset;
    const auto place = [&](Box& box) {
        if (box.kind == BoxKind::InlinePicture || box.kind == BoxKind::InlineCustomObject) {
            // Pictures stand on the baseline with their bottom; text boxes hang their ascent above
            // it.
            box.bounds.y = baseline - box.bounds.height;
            return;
        }
        box.bounds.y = baseline - measurer_.fontInfo(box.fontIndex).ascentAndFree();
    };
    for (Box& box : row.boxes)
        place(box);
    if (row.numberingListBox)
        place(*row.numberingListBox);
}

void RowsController::endRow()
{
    while (tabs_.hasAlignedTab())
        expandLastAlignedTab();
    // A row holding only an inline object, alone or with the paragraph mark, leaves out the
    // descent, so no room is added under the object.
    const bool onlyInlineObject = !row_.boxes.empty()
        && (row_.boxes.front().kind == BoxKind::InlinePicture || row_.boxes.front().kind == BoxKind::InlineCustomObject)
        && (row_.boxes.size() == 1 || (row_.boxes.size() == 2 && row_.boxes.back().kind == BoxKind::ParagraphMark));
    const int32_t height = lineSpacing_->calculateSpacing(rowHeight_, maxAscentAndFree_, maxPictureHeight_, onlyInlineObject ? 0 : maxDescent_);
    row_.bounds.y = currentY_;
    row_.bounds.height = height + row_.spaceBefore;
    placeBoxesVertically(row_);

    // The host receives a copy sized to the boxes, while the vector with its capacity stays with
    // the controller for the next row.
    std::vector<Box> scratch = std::move(row_.boxes);
    Row finished = std::move(row_);
    finished.boxes.assign(scratch.begin(), scratch.end());
    row_.boxes = std::move(scratch);
    const Row& placed = host_.addRow(std::move(finished));
    paragraphHasRow_ = true;
    // currentY_ is taken from the row as the host placed it, not from the bounds it was asked for.
    currentY_ = placed.bounds.y + placed.bounds.height;
    // Adding the row may have moved the host to another column, whose frame the next row must use.
    followColumn();
    if (!formatting_.suppressLineNumbers() && !inTableCell_)
        ++lineNumber_;
    minBandHeight_ = 0;
    rowRestarts_ = 0;
    // Rows after the first take no first-line indent.
    initRow(0);
    placeRowInTextAreas();
}

bool RowsController::appendToPreviousRow(const Box& sectionMark)
{
    Row* previous = host_.lastRow();
    // There must be a previous row with boxes, and table cells are excluded.
    if (!previous || previous->boxes.empty() || inTableCell_)
        return false;
    Box& box = previous->boxes.emplace_back(sectionMark);
    // This is read after the append, so the reference is not invalidated by a reallocation.
    const Box& before = previous->boxes[previous->boxes.size() - 2];
    box.bounds.x = right(before);
    box.bounds.y = before.bounds.y;
    return true;
}

void RowsController::followColumn()
{
    const int32_t left = host_.columnLeft();
    const int32_t right = host_.columnRight();
    if (left == hostColumnLeft_ && right == hostColumnRight_)
        return;
    const int32_t dx = left - hostColumnLeft_;
    // A cell keeps its width; a paragraph of the page takes the new column's.
    const int32_t dRight = inTableCell_ ? dx : right - hostColumnRight_;
    hostColumnLeft_ = left;
    hostColumnRight_ = right;
    paragraphLeft_ += dx;
    paragraphRight_ += dRight;
    areaRight_ += dRight;
    tabs_.moveColumn(dx);
    row_.bounds.x += dx;
    // The row widens by the right edge's move less the left edge's move.
    row_.bounds.width += dRight - dx;
    x_ += dx;
    contentStartX_ += dx;
}

void RowsController::startNextPage()
{
    host_.startNextPage();
    // The pending row moves to the new column's top, and its text areas are found again there.
    currentY_ = row_.bounds.y = host_.columnTop();
    followColumn();
    placeRowInTextAreas();
}

void RowsController::startNextColumn()
{
    host_.startNextColumn();
    // The same as a new page: top of the new column, frame shifted, areas found again.
    currentY_ = row_.bounds.y = host_.columnTop();
    followColumn();
    placeRowInTextAreas();
}

} // namespace velmo::layout
