/*
 * Implements the Paragraph queries that are derived rather than stored, and the hooks that publish
 * its formatting changes. Index, log position and first run index come from the piece table's
 * paragraph tree, which sums relative offsets up to the root on each call. Numbering falls back
 * from the paragraph's own list to its style's. Formatting changes either go to the history as an
 * undoable item or straight to the document model as change actions over the paragraph's runs.
 */
#include "model/story/paragraph.h"

#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/numbering/document_numbering.h"
#include "model/story/paragraph_history_items.h"
#include "model/story/piece_table.h"

namespace velmo::model {

ParagraphIndex Paragraph::index() const
{
    // Throws from the tree when the paragraph is not currently in it.
    return ParagraphIndex(pieceTable_->paragraphs().absoluteOffsets(*this).index);
}

DocumentLogPosition Paragraph::logPosition() const
{
    return DocumentLogPosition(pieceTable_->paragraphs().absoluteOffsets(*this).logPosition);
}

DocumentLogPosition Paragraph::endLogPosition() const
{
    // Length counts the mark, so a paragraph at 10 with length 4 has its mark at 13.
    return logPosition() + (length_ - 1);
}

RunIndex Paragraph::firstRunIndex() const
{
    return RunIndex(pieceTable_->paragraphs().absoluteOffsets(*this).runIndex);
}

RunIndex Paragraph::lastRunIndex() const
{
    return firstRunIndex() + (runCount_ - 1);
}

int32_t Paragraph::numberingListIndex() const
{
    // A named list or an explicit removal overrides the style; only the not-set case falls
    // through, and with an invalid style index the not-set value comes back unchanged.
    if (numberingListIndex_ >= 0 || numberingListIndex_ == kNumberingListIndexNoNumbering)
        return numberingListIndex_;
    const auto& styles = pieceTable_->documentModel().styles().paragraphStyles();
    return styles.isIndexValid(paragraphStyleIndex_) ? styles[paragraphStyleIndex_].numberingListIndex() : numberingListIndex_;
}

int32_t Paragraph::listLevelIndex() const
{
    // Tested on the list index, not the level, so list and level always come from the same source.
    if (numberingListIndex_ >= 0 || numberingListIndex_ == kNumberingListIndexNoNumbering)
        return listLevelIndex_;
    const auto& styles = pieceTable_->documentModel().styles().paragraphStyles();
    return styles.isIndexValid(paragraphStyleIndex_) ? styles[paragraphStyleIndex_].listLevelIndex() : listLevelIndex_;
}

bool Paragraph::isInList() const
{
    return pieceTable_->documentModel().numbering().isValidNumberingListIndex(numberingListIndex());
}

std::u16string Paragraph::numberingListText() const
{
    return pieceTable_->numberingListText(*this);
}

void Paragraph::recordParagraphPropertiesIndexChange(int32_t oldIndex, int32_t newIndex, DocumentModelChangeActions actions)
{
    pieceTable_->documentModel().history().execute(
        std::make_unique<ParagraphPropertiesIndexChangedHistoryItem>(*pieceTable_, index(), oldIndex, newIndex, actions));
}

void Paragraph::setTabsIndex(int32_t index)
{
    tabsIndex_ = index;
    notifyParagraphPropertiesChanged(DocumentModelChangeActions::Redraw | DocumentModelChangeActions::ResetPrimaryLayout |
                                     DocumentModelChangeActions::ResetSecondaryLayout | DocumentModelChangeActions::ResetRuler);
}

void Paragraph::notifyParagraphPropertiesChanged(DocumentModelChangeActions actions)
{
    // Reported over every run of the paragraph, mark run included.
    pieceTable_->documentModel().applyChangesCore(*pieceTable_, actions, firstRunIndex(), lastRunIndex());
}

} // namespace velmo::model
