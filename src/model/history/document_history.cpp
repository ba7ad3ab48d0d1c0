/*
 * Keeps undo steps in items_, with currentIndex_ at the last step done and cleanStateIndex_ at the
 * step where the document was unmodified, or kNoCleanState when no such step can be reached.
 * execute runs an item and then sends it to one of three places. While the history is disabled it
 * is held in lastDisabledItem_. Otherwise it joins the open transaction's composite, or a
 * transaction opened and closed just for it. Transactions nest by level, and transactionMarks_
 * lets a rollback undo just the innermost level. undo and redo replay a step with recording
 * disabled inside one batch update.
 */
#include "model/history/document_history.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/history/selection_history_item.h"

namespace velmo::model {

DocumentHistory::DocumentHistory(DocumentModel& documentModel) noexcept : documentModel_(documentModel) {}

DocumentHistory::~DocumentHistory() = default;

HistoryItem* DocumentHistory::execute(std::unique_ptr<HistoryItem> item)
{
    // The item runs before any recording; if it throws, it is destroyed and nothing is recorded.
    item->execute();
    HistoryItem* result = item.get();
    if (disableCount_ > 0) {
        // Only the latest item executed while disabled is kept; the one before it is released.
        lastDisabledItem_ = std::move(item);
        return nullptr;
    }
    if (transactionLevel_ == 0) {
        // A lone item still goes through a transaction, so endTransaction's merging and selection
        // rules apply to it.
        beginTransaction();
        transaction_->add(std::move(item));
        endTransaction();
    } else {
        transaction_->add(std::move(item));
    }
    return result;
}

void DocumentHistory::beginTransaction()
{
    // Only the outermost level creates the composite; nested levels add to the same one.
    if (transactionLevel_ == 0)
        transaction_ = std::make_unique<EditorCompositeHistoryItem>(documentModel_);
    transactionMarks_.push_back(transaction_->count());
    ++transactionLevel_;
}

void DocumentHistory::endTransaction()
{
    // An end without a matching begin is an internal error.
    if (transactionLevel_ == 0)
        throw core::EditorException::internalError();
    transactionMarks_.pop_back();
    if (--transactionLevel_ > 0)
        return;
    std::unique_ptr<EditorCompositeHistoryItem> finished = std::move(transaction_);
    // An empty transaction adds no step and keeps the redo list.
    if (finished->isEmpty())
        return;
    if (finished->count() == 1) {
        const HistoryItem* extended = finished->item(0).extendedItem();
        if (extended && currentStepContains(extended)) {
            // Typed text that only grew the run typed just before: undoing that step removes it too.
            if (!isModified())
                --cleanStateIndex_;
            return;
        }
        if (!finished->item(0).needsStoreSelection()) {
            addStep(finished->takeOnlyItem());
            return;
        }
    }
    // The selection is stored only when the composite becomes a step.
    finished->captureSelectionAfter();
    addStep(std::move(finished));
}

void DocumentHistory::addStep(std::unique_ptr<HistoryItem> step)
{
    // A new action drops everything that could have been redone.
    items_.resize(static_cast<size_t>(currentIndex_ + 1));
    // A clean state among the dropped redo steps can never be reached again, so the document stays
    // modified.
    if (cleanStateIndex_ > currentIndex_)
        cleanStateIndex_ = kNoCleanState;
    items_.push_back(std::move(step));
    ++currentIndex_;
}

bool DocumentHistory::currentStepContains(const HistoryItem* item) const noexcept
{
    if (currentIndex_ < 0)
        return false;
    const HistoryItem* current = items_[static_cast<size_t>(currentIndex_)].get();
    if (current == item)
        return true;
    const auto* composite = dynamic_cast<const CompositeHistoryItem*>(current);
    return composite && composite->contains(item);
}

void DocumentHistory::rollBackTransaction()
{
    if (transactionLevel_ == 0)
        return;
    // Undoes only what this level added since it began; the level stays open until endTransaction.
    transaction_->rollBackTo(transactionMarks_.back());
}

void DocumentHistory::abandonTransaction() noexcept
{
    try {
        rollBackTransaction();
    } catch (...) {
        // Past repair here; what matters is that the level still closes.
    }
    try {
        // This runs even when the rollback threw, so the transaction level is always lowered.
        endTransaction();
    } catch (...) {
        // Only a level that was never opened fails to end; the caller's error is the one to report.
    }
}

bool DocumentHistory::transactionChangedContent() const
{
    // False outside any transaction, since the outermost end moves the composite out.
    return transaction_ && transaction_->changesModified();
}

bool DocumentHistory::isModified() const noexcept
{
    if (cleanStateIndex_ == currentIndex_)
        return false;
    if (cleanStateIndex_ == kNoCleanState)
        return true;
    const int32_t from = std::min(cleanStateIndex_, currentIndex_) + 1;
    const int32_t to = std::max(cleanStateIndex_, currentIndex_);
    // Checks the steps between the two states in either direction: clean 2 and current 5 check
    // steps 3 to 5, as do clean 5 and current 2.
    for (int32_t index = std::max(from, 0); index <= to && index < count(); ++index) {
        if (items_[static_cast<size_t>(index)]->changesModified())
            return true;
    }
    return false;
}

void DocumentHistory::undo()
{
    if (!canUndo())
        return;
    BatchUpdateScope batch(documentModel_);
    {
        const HistoryDisabledScope notRecorded(*this);
        // Recording is off while the step undoes, so its changes are not recorded as new steps.
        items_[static_cast<size_t>(currentIndex_)]->undo();
    }
    // Reached only when undo did not throw; otherwise the index stays and the batch is not
    // committed.
    --currentIndex_;
    batch.commit();
}

void DocumentHistory::redo()
{
    if (!canRedo())
        return;
    BatchUpdateScope batch(documentModel_);
    {
        const HistoryDisabledScope notRecorded(*this);
        items_[static_cast<size_t>(currentIndex_ + 1)]->redo();
    }
    ++currentIndex_;
    batch.commit();
}

void DocumentHistory::clear()
{
    items_.clear();
    currentIndex_ = -1;
    // Equal to currentIndex_, so isModified reports false.
    cleanStateIndex_ = -1;
}

void DocumentHistory::enable() noexcept
{
    // Extra enables are ignored; the held item is released when the last disable ends.
    if (disableCount_ > 0 && --disableCount_ == 0)
        lastDisabledItem_.reset();
}

int32_t DocumentHistory::nextNotificationId() noexcept
{
    // Counts up from the smallest 32-bit value, wrapping around and skipping 0.
    if (++lastNotificationId_ == 0)
        ++lastNotificationId_;
    // The first call lifts 0x7FFFFFFF to 0x80000000, which casts to INT32_MIN; after 0xFFFFFFFF it
    // wraps to 0 and skips to 1.
    return static_cast<int32_t>(lastNotificationId_);
}

HistoryItem* EmptyHistory::execute(std::unique_ptr<HistoryItem> item)
{
    // Nothing done while a reader fills the model can be undone, so nothing is kept.
    item->execute();
    return nullptr;
}

} // namespace velmo::model
