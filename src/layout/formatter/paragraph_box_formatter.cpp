#include "layout/formatter/paragraph_box_formatter.h"

#include "layout/fonts/font_measurer.h"
#include "layout/formatter/floating_object_anchor_observer.h"
#include "layout/formatter/layout_characters.h"
#include "layout/formatter/text_fitting.h"
#include "layout/hyphenation/hyphenation_service.h"
#include "model/story/runs.h"

#include <algorithm>
#include <string_view>

namespace velmo::layout {

using State = ParagraphBoxFormatterState;

void ParagraphBoxFormatter::beginParagraph(const ParagraphBoxCollection& collection, const ParagraphLayoutSettings& settings)
{
    collection_ = &collection;
    rows_.beginParagraph(collection, settings);
    hyphenate_ = settings.hyphenate && hyphenation_ != nullptr;
    boxIndex_ = 0;
    textIndex_ = collection.boxes.empty() ? 0 : boxStart(collection.boxes.front());
    wordStart_ = Mark{boxIndex_, textIndex_, 0};
    state_ = State::ParagraphStart;
}

FormattingProcess ParagraphBoxFormatter::formatNextRow()
{
    rowEnded_ = false;
    rowStart_ = Mark{boxIndex_, textIndex_, 0};
    rowStartState_ = state_;
    while (!rowEnded_ && state_ != State::Final) {
        step();
        if (!rowEnded_ && rows_.textAreasChanged())
            restartRow();
    }
    return state_ == State::Final ? FormattingProcess::Finish : FormattingProcess::Continue;
}

ParagraphBoxFormatter::BoxClass ParagraphBoxFormatter::classify(const Box& box) const noexcept
{
    switch (box.kind) {
    case BoxKind::SingleSpace:
    case BoxKind::Space: return BoxClass::Space;
    case BoxKind::TabSpace: return BoxClass::Tab;
    case BoxKind::LineBreak: return BoxClass::LineBreak;
    case BoxKind::PageBreak: return BoxClass::PageBreak;
    case BoxKind::ColumnBreak: return BoxClass::ColumnBreak;
    case BoxKind::ParagraphMark:
    case BoxKind::SectionMark: return BoxClass::Mark;
    case BoxKind::InlinePicture:
    case BoxKind::InlineCustomObject: return BoxClass::InlineObject;
    case BoxKind::FloatingObjectAnchor: return BoxClass::Anchor;
    case BoxKind::Text:
    case BoxKind::SpecialText:
        return isDashCharacter(collection_->text[static_cast<size_t>(boxStart(box))]) ? BoxClass::Dash : BoxClass::Text;
    case BoxKind::LayoutDependentText:
    case BoxKind::Separator:
    case BoxKind::Hyphen:
    case BoxKind::ParagraphFrame:
    case BoxKind::NumberingList:
    case BoxKind::NumberingListWithSeparator:
    case BoxKind::LineNumber: return BoxClass::Text;
    }
    return BoxClass::Text;
}

ParagraphBoxFormatterState ParagraphBoxFormatter::nextState(BoxClass boxClass) const noexcept
{
    const bool atParagraphStart = state_ == State::ParagraphStart || state_ == State::ParagraphStartAfterBreak;
    switch (boxClass) {
    case BoxClass::LineBreak: return State::RowLineBreak;
    case BoxClass::PageBreak: return atParagraphStart ? State::RowPageBreakAtParagraphStart : State::RowPageBreak;
    case BoxClass::ColumnBreak: return atParagraphStart ? State::RowColumnBreakAtParagraphStart : State::RowColumnBreak;
    case BoxClass::Anchor:
    case BoxClass::Mark: return state_;
    case BoxClass::Text:
    case BoxClass::Dash:
    case BoxClass::Space:
    case BoxClass::Tab:
    case BoxClass::InlineObject: break;
    }
    const auto pick = [boxClass](State space, State dash, State tab, State text, State inlineObject) {
        switch (boxClass) {
        case BoxClass::Space: return space;
        case BoxClass::Dash: return dash;
        case BoxClass::Tab: return tab;
        case BoxClass::InlineObject: return inlineObject;
        default: return text;
        }
    };
    switch (state_) {
    case State::ParagraphStart:
    case State::ParagraphStartAfterBreak:
    case State::RowEmpty:
        return pick(State::RowWithSpacesOnly, State::RowWithDashOnly, State::RowFirstLeadingTab, State::RowWithTextOnly,
                    State::RowWithInlineObjectOnly);
    case State::RowWithSpacesOnly:
        return pick(State::RowWithSpacesOnly, State::RowDash, State::RowLeadingTab, State::RowText, State::RowText);
    case State::RowFirstLeadingTab:
        return pick(State::RowWithSpacesOnly, State::RowWithDashOnly, State::RowLeadingTab, State::RowWithTextOnlyAfterFirstLeadingTab,
                    State::RowText);
    case State::RowLeadingTab:
        return pick(State::RowWithSpacesOnly, State::RowText, State::RowLeadingTab, State::RowText, State::RowText);
    case State::RowTab: return pick(State::RowSpaces, State::RowText, State::RowTab, State::RowText, State::RowText);
    case State::RowSpaces: return pick(State::RowSpaces, State::RowDash, State::RowTab, State::RowText, State::RowText);
    // A word goes on over a run boundary; a dash right after it belongs to it.
    case State::RowWithTextOnly:
    case State::RowEmptyHyphenation:
        return pick(State::RowSpaces, State::RowWithDashAfterTextOnly, State::RowTab, state_, State::RowText);
    case State::RowText:
    case State::RowWithTextOnlyAfterFirstLeadingTab:
        return pick(State::RowSpaces, State::RowDashAfterText, State::RowTab, state_, State::RowText);
    case State::RowTextSplit:
    case State::RowTextSplitAfterFirstLeadingTab:
        return pick(State::RowSpaces, State::RowDash, State::RowTab, state_, State::RowText);
    case State::RowWithInlineObjectOnly:
        return pick(State::RowSpaces, State::RowDashAfterText, State::RowTab, State::RowText, State::RowText);
    case State::RowDash:
    case State::RowWithDashOnly:
    case State::RowDashSplit: return pick(State::RowSpaces, state_, State::RowTab, State::RowText, State::RowText);
    case State::RowDashAfterText:
    case State::RowWithDashAfterTextOnly: return pick(State::RowSpaces, State::RowDash, State::RowTab, State::RowText, State::RowText);
    case State::RowLineBreak:
    case State::RowPageBreak:
    case State::RowPageBreakAtParagraphStart:
    case State::RowColumnBreak:
    case State::RowColumnBreakAtParagraphStart:
    case State::SectionBreakAfterParagraphMark:
    case State::Final: break;
    }
    return state_;
}

void ParagraphBoxFormatter::enterState(ParagraphBoxFormatterState state) noexcept
{
    if (state == state_)
        return;
    state_ = state;
    switch (state) {
    case State::RowWithTextOnly:
    case State::RowText:
    case State::RowWithInlineObjectOnly:
    case State::RowWithDashOnly:
    case State::RowDash:
    case State::RowWithTextOnlyAfterFirstLeadingTab:
        wordStart_ = Mark{boxIndex_, textIndex_, rows_.boxCount()};
        break;
    default: break;
    }
}

void ParagraphBoxFormatter::step()
{
    const Box& box = collection_->boxes[static_cast<size_t>(boxIndex_)];
    const BoxClass boxClass = classify(box);
    if (state_ == State::ParagraphStart || state_ == State::ParagraphStartAfterBreak) {
        if (boxClass != BoxClass::PageBreak && boxClass != BoxClass::ColumnBreak) {
            rows_.addNumberingListBox();
            state_ = State::RowEmpty;
        }
    }
    if (boxClass == BoxClass::Mark) {
        finishParagraph(box);
        return;
    }
    if (boxClass == BoxClass::Anchor) {
        // The object is placed apart from the rows; its anchor takes no room.
        addRemainder(box, 0);
        if (!anchorObserver_)
            return;
        const Row& row = rows_.currentRow();
        if (anchorObserver_->anchorReached(box, row.boxes.back().bounds.x, row.bounds.y) && rows_.canRestartRow())
            restartRow();
        return;
    }
    enterState(nextState(boxClass));
    processBox(box);
}

void ParagraphBoxFormatter::processBox(const Box& box)
{
    switch (state_) {
    case State::RowWithSpacesOnly:
    case State::RowSpaces:
        // Spaces never force a wrap; trailing spaces may pass the right edge.
        addRemainder(box, remainderWidth(box));
        return;
    case State::RowFirstLeadingTab:
    case State::RowLeadingTab:
    case State::RowTab: addTab(box, state_ != State::RowTab); return;
    case State::RowWithTextOnly:
    case State::RowWithTextOnlyAfterFirstLeadingTab:
    case State::RowEmptyHyphenation: {
        const int32_t width = remainderWidth(box);
        if (rows_.canFitBox(width)) {
            addRemainder(box, width);
            return;
        }
        const bool afterTabs = state_ == State::RowWithTextOnlyAfterFirstLeadingTab;
        rollbackToStartOfWord();
        if (rows_.moveToNextArea()) {
            state_ = State::RowEmpty;
            return;
        }
        if (tryHyphenate())
            return;
        state_ = afterTabs ? State::RowTextSplitAfterFirstLeadingTab : State::RowTextSplit;
        return;
    }
    case State::RowText:
    case State::RowDashAfterText: {
        const int32_t width = remainderWidth(box);
        if (rows_.canFitBox(width)) {
            addRemainder(box, width);
            return;
        }
        rollbackToStartOfWord();
        if (tryHyphenate())
            return;
        wrapLine();
        return;
    }
    case State::RowWithInlineObjectOnly: {
        const int32_t width = remainderWidth(box);
        const bool fits = rows_.canFitBox(width);
        if (!fits && rows_.moveToNextArea()) {
            state_ = State::RowEmpty;
            return;
        }
        addRemainder(box, width);
        // An object wider than the row stands alone on it (with the paragraph mark, if next).
        if (!fits && classify(collection_->boxes[static_cast<size_t>(boxIndex_)]) != BoxClass::Mark) {
            endRow();
            state_ = State::RowEmpty;
        }
        return;
    }
    case State::RowWithDashOnly:
    case State::RowDash:
    case State::RowWithDashAfterTextOnly: {
        const int32_t width = remainderWidth(box);
        if (rows_.canFitBox(width)) {
            addRemainder(box, width);
            return;
        }
        if (state_ != State::RowWithDashAfterTextOnly)
            rollbackToStartOfWord();
        state_ = State::RowDashSplit;
        return;
    }
    case State::RowTextSplit:
    case State::RowTextSplitAfterFirstLeadingTab:
    case State::RowDashSplit: splitBox(box); return;
    case State::RowLineBreak:
        addRemainder(box, box.bounds.width);
        endRow();
        state_ = State::RowEmpty;
        return;
    case State::RowPageBreak:
    case State::RowPageBreakAtParagraphStart: finishBreak(box, true); return;
    case State::RowColumnBreak:
    case State::RowColumnBreakAtParagraphStart: finishBreak(box, false); return;
    case State::ParagraphStart:
    case State::ParagraphStartAfterBreak:
    case State::RowEmpty:
    case State::SectionBreakAfterParagraphMark:
    case State::Final: break;
    }
    // No state expects this box here: take it as it is so that formatting always advances.
    addRemainder(box, remainderWidth(box));
}

void ParagraphBoxFormatter::finishParagraph(const Box& mark)
{
    const bool onlyMark = collection_->boxes.size() == 1 && !collection_->numberingListMarker && rows_.boxCount() == 0;
    if (mark.kind == BoxKind::SectionMark && onlyMark && collection_->paragraphIndex.value() > 0) {
        state_ = State::SectionBreakAfterParagraphMark;
        if (rows_.appendToPreviousRow(mark)) {
            state_ = State::Final;
            rowEnded_ = true;
            return;
        }
    }
    addRemainder(mark, mark.bounds.width);
    endRow();
    rows_.endParagraph();
    state_ = State::Final;
}

void ParagraphBoxFormatter::finishBreak(const Box& box, bool page)
{
    const bool atParagraphStart = state_ == State::RowPageBreakAtParagraphStart || state_ == State::RowColumnBreakAtParagraphStart;
    if (atParagraphStart)
        rows_.resetSpacingBefore();
    addRemainder(box, box.bounds.width);
    endRow();
    if (page)
        rows_.startNextPage();
    else
        rows_.startNextColumn();
    state_ = atParagraphStart ? State::ParagraphStartAfterBreak : State::RowEmpty;
}

void ParagraphBoxFormatter::addTab(const Box& box, bool leading)
{
    const TabStop stop = rows_.nextTab();
    const bool defaultBeyondRight = stop.tab.isDefault && stop.position > rows_.currentRow().bounds.x + rows_.currentRow().bounds.width;
    const bool first = state_ == State::RowFirstLeadingTab;
    // Only a default stop beyond the right indent (or, after leading tabs, a full row) moves the
    // tab to the next row; the first tab of a row always stays.
    if (!first && (defaultBeyondRight || (leading && !rows_.haveAvailableSpaceInRow()))) {
        endRow();
        state_ = State::RowEmpty;
        return;
    }
    rows_.addTabBox(box, stop);
    ++boxIndex_;
    if (boxIndex_ < static_cast<int32_t>(collection_->boxes.size()))
        textIndex_ = boxStart(collection_->boxes[static_cast<size_t>(boxIndex_)]);
}

void ParagraphBoxFormatter::wrapLine()
{
    rollbackToStartOfWord();
    if (rows_.moveToNextArea()) {
        // The word goes on beside the object or frame that stopped it.
        state_ = rowHasContent() ? State::RowSpaces : State::RowEmpty;
        return;
    }
    if (!rowHasContent()) {
        // Nothing before the word: it must be cut, not moved.
        state_ = State::RowTextSplit;
        return;
    }
    const Box& last = rows_.currentRow().boxes.back();
    const bool lastIsTab = last.kind == BoxKind::TabSpace;
    const Mark tab{last.startPos.boxIndex, boxStart(last), rows_.boxCount() - 1};
    if (lastIsTab && rows_.tryToRemoveLastTabBox()) {
        // The word goes to the next row together with the tab before it.
        boxIndex_ = tab.boxIndex;
        textIndex_ = tab.textIndex;
    }
    endRow();
    state_ = State::RowEmpty;
}

void ParagraphBoxFormatter::splitBox(const Box& box)
{
    const int32_t width = remainderWidth(box);
    if (rows_.canFitBox(width)) {
        addRemainder(box, width);
        return;
    }
    const std::u16string_view rest =
        std::u16string_view(collection_->text).substr(static_cast<size_t>(textIndex_), static_cast<size_t>(boxEnd(box) - textIndex_ + 1));
    int32_t fitting = fittingPrefixLength(measurer_, box.fontIndex, rest, rows_.maxBoxWidth());
    if (fitting == 0 && rows_.moveToNextArea())
        return;
    if (fitting == 0 && rowHasContent()) {
        // Nothing fits after what the row holds: the rest goes on the next row.
        endRow();
        return;
    }
    // Not even one character fits an empty row: it takes one anyway, so the formatter advances.
    fitting = std::max(fitting, codePointLength(rest, 0));
    addPart(box, fitting);
    // A cut ends the row; a box that was placed whole lets what follows it (its trailing
    // spaces, the paragraph mark) join the row as usual.
    if (fitting < static_cast<int32_t>(rest.size()))
        endRow();
}

bool ParagraphBoxFormatter::tryHyphenate()
{
    const std::u16string_view text(collection_->text);
    const int32_t start = wordStart_.textIndex;
    int32_t end = start;
    while (end < static_cast<int32_t>(text.size())) {
        const char16_t c = text[static_cast<size_t>(end)];
        if (isSpaceCharacter(c) || c == model::kTab || c == model::kLineBreak || c == characters::kPageBreak
            || c == characters::kColumnBreak || c == model::kParagraphMark || c == model::kSectionMark)
            break;
        ++end;
    }
    const std::u16string_view word = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    // A word may break after each optional hyphen the user typed, hyphenation or not, and
    // wherever the hyphenation service allows when the paragraph is hyphenated.
    std::vector<int32_t> positions;
    for (size_t at = word.find(model::kOptionalHyphen); at != std::u16string_view::npos; at = word.find(model::kOptionalHyphen, at + 1))
        positions.push_back(static_cast<int32_t>(at) + 1);
    if (hyphenate_) {
        const std::vector<int32_t> syllables = hyphenation_->hyphenate(word);
        positions.insert(positions.end(), syllables.begin(), syllables.end());
    }
    if (positions.empty())
        return false;
    std::sort(positions.begin(), positions.end(), std::greater<>());

    // How much of the word the row has room for: syllables ending beyond that cannot fit, so
    // only the few ending before it are measured, however many the word has.
    const int32_t room = rows_.maxBoxWidth();
    int32_t reach = start;
    int32_t used = 0;
    for (auto box = collection_->boxes.begin() + boxIndex_; box != collection_->boxes.end() && boxStart(*box) < end; ++box) {
        const int32_t from = std::max(start, boxStart(*box));
        const int32_t to = std::min(end - 1, boxEnd(*box));
        const int32_t width = partWidth(*box, from, to);
        if (int64_t{used} + width > room) {
            reach = from + fittingPrefixLength(measurer_, box->fontIndex, text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1)), room - used);
            break;
        }
        used += width;
        reach = to + 1;
    }
    constexpr int kMaxSyllablesTried = 8;
    int tried = 0;
    for (const int32_t position : positions) {
        if (position <= 0 || position >= static_cast<int32_t>(word.size()) || start + position > reach
            || snapToCodePoint(word, position, 0) != position)
            continue;
        if (++tried > kMaxSyllablesTried)
            break;
        const int32_t syllablesEnd = start + position - 1;
        const auto last = std::lower_bound(collection_->boxes.begin() + boxIndex_, collection_->boxes.end(), syllablesEnd,
                                           [this](const Box& box, int32_t index) { return boxEnd(box) < index; });
        // A syllable ending in text that is not shown (no box holds it) offers no break.
        if (last == collection_->boxes.end() || boxStart(*last) > syllablesEnd)
            continue;
        const int32_t hyphenWidth = measurer_.fontInfo(last->fontIndex).dashWidth;
        if (int64_t{rangeWidth(start, syllablesEnd)} + hyphenWidth > room)
            continue;
        // Whole boxes up to the syllable's end, then the part of the box it ends in.
        while (boxEnd(collection_->boxes[static_cast<size_t>(boxIndex_)]) <= syllablesEnd) {
            const Box& whole = collection_->boxes[static_cast<size_t>(boxIndex_)];
            addRemainder(whole, remainderWidth(whole));
        }
        if (textIndex_ <= syllablesEnd)
            addPart(collection_->boxes[static_cast<size_t>(boxIndex_)], syllablesEnd - textIndex_ + 1);
        rows_.addHyphenBox(rows_.currentRow().boxes.back());
        endRow();
        state_ = State::RowEmptyHyphenation;
        return true;
    }
    return false;
}

int32_t ParagraphBoxFormatter::rangeWidth(int32_t start, int32_t end) const
{
    int32_t width = 0;
    for (auto box = collection_->boxes.begin() + boxIndex_; box != collection_->boxes.end() && boxStart(*box) <= end; ++box) {
        const int32_t from = std::max(start, boxStart(*box));
        const int32_t to = std::min(end, boxEnd(*box));
        if (from <= to)
            width += partWidth(*box, from, to);
    }
    return width;
}

int32_t ParagraphBoxFormatter::partWidth(const Box& box, int32_t start, int32_t end) const
{
    if (start == boxStart(box) && end == boxEnd(box))
        return box.bounds.width;
    return measurer_.textWidth(box.fontIndex, std::u16string_view(collection_->text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)));
}

void ParagraphBoxFormatter::addRemainder(const Box& box, int32_t width)
{
    rows_.addBox(box, textIndex_, boxEnd(box), width);
    ++boxIndex_;
    if (boxIndex_ < static_cast<int32_t>(collection_->boxes.size()))
        textIndex_ = boxStart(collection_->boxes[static_cast<size_t>(boxIndex_)]);
}

void ParagraphBoxFormatter::addPart(const Box& box, int32_t length)
{
    const int32_t end = textIndex_ + length - 1;
    if (end >= boxEnd(box)) {
        addRemainder(box, remainderWidth(box));
        return;
    }
    rows_.addBox(box, textIndex_, end, partWidth(box, textIndex_, end));
    textIndex_ = end + 1;
}

void ParagraphBoxFormatter::endRow()
{
    rows_.endRow();
    rowEnded_ = true;
    wordStart_ = Mark{boxIndex_, textIndex_, 0};
}

void ParagraphBoxFormatter::restartRow()
{
    rows_.restartRow();
    boxIndex_ = rowStart_.boxIndex;
    textIndex_ = rowStart_.textIndex;
    wordStart_ = rowStart_;
    state_ = rowStartState_;
}

void ParagraphBoxFormatter::rollbackToStartOfWord()
{
    boxIndex_ = wordStart_.boxIndex;
    textIndex_ = wordStart_.textIndex;
    rows_.rollbackTo(wordStart_.rowBoxCount);
}

bool ParagraphBoxFormatter::rowHasContent() const noexcept
{
    const auto& boxes = rows_.currentRow().boxes;
    return std::any_of(boxes.begin(), boxes.end(), [](const Box& box) { return box.kind != BoxKind::FloatingObjectAnchor; });
}

} // namespace velmo::layout
