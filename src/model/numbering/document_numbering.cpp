/*
 * Keeps the document's abstract lists and list instances in two vectors of owned pointers,
 * addressed by position, and resolves an instance index and a level index to the level a paragraph
 * uses. Adding a list and editing a level are done inside a batch update as history items whose
 * redo and undo call the Core methods, which append a list, pop the last list or set a level.
 * Because undoing an addition pops the last element, a list added through history has to be the
 * last one again when that step is undone. unusedId chooses ids for new lists.
 */
#include "model/numbering/document_numbering.h"

#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/numbering/numbering_history_items.h"

#include <algorithm>
#include <climits>

namespace velmo::model {

namespace {

/// One above the largest id, or, once INT32_MAX is taken, the smallest positive id left.
template <typename List>
int32_t unusedId(const std::vector<std::unique_ptr<List>>& lists) noexcept
{
    std::vector<int32_t> ids;
    ids.reserve(lists.size());
    for (const auto& list : lists)
        ids.push_back(list->id());
    // Once sorted, the last id is the largest, and the gap search below can run in ascending
    // order.
    std::sort(ids.begin(), ids.end());
    // Empty, or every id is zero or negative: 1 is the first usable id.
    if (ids.empty() || ids.back() < 1)
        return 1;
    if (ids.back() < INT32_MAX)
        return ids.back() + 1;
    // Reached only when INT32_MAX is in use. The loop looks for the first gap from 1 and passes
    // over ids below the candidate (negatives, zero, duplicates), e.g. {-4, 1, 1, 2, 5, INT32_MAX}
    // gives candidate 1, then 2, then 3, then stops at 5 and returns 3.
    int32_t candidate = 1;
    for (const int32_t id : ids) {
        if (id == candidate)
            ++candidate;
        else if (id > candidate)
            break;
    }
    return candidate;
}

} // namespace

// Returns the error instead of throwing it, so each caller throws it itself and every caller gets
// the same message.
core::EditorException numberingListNotFoundError()
{
    return core::EditorException("NumberingListIndex refers to a list that does not exist.");
}

DocumentNumbering::~DocumentNumbering() = default;

const AbstractNumberingList& DocumentNumbering::abstractNumberingList(int32_t index) const
{
    // The bad index goes into the error; unlike numberingList, this does not use the shared
    // not-found error.
    if (index < 0 || index >= abstractNumberingListCount())
        throw core::EditorException::invalidValue(index, "AbstractNumberingListIndex");
    return *abstractNumberingLists_[static_cast<size_t>(index)];
}

const NumberingList& DocumentNumbering::numberingList(int32_t index) const
{
    if (!isValidNumberingListIndex(index))
        throw numberingListNotFoundError();
    return *numberingLists_[static_cast<size_t>(index)];
}

// Compares addresses, not contents: a list equal to one held here but stored elsewhere gives -1.
// The search is linear over the instances.
int32_t DocumentNumbering::indexOf(const NumberingList& list) const noexcept
{
    for (size_t index = 0; index < numberingLists_.size(); ++index) {
        if (numberingLists_[index].get() == &list)
            return static_cast<int32_t>(index);
    }
    return -1;
}

const AbstractNumberingList* DocumentNumbering::abstractNumberingListOf(int32_t numberingListIndex) const noexcept
{
    if (!isValidNumberingListIndex(numberingListIndex))
        return nullptr;
    const int32_t abstractIndex = numberingLists_[static_cast<size_t>(numberingListIndex)]->abstractNumberingListIndex();
    // The instance's stored abstract index is checked as well, so an instance that points outside
    // the abstract lists also gives null instead of an error.
    if (abstractIndex < 0 || abstractIndex >= abstractNumberingListCount())
        return nullptr;
    return abstractNumberingLists_[static_cast<size_t>(abstractIndex)].get();
}

const ListLevel* DocumentNumbering::listLevel(int32_t numberingListIndex, int32_t levelIndex) const noexcept
{
    const AbstractNumberingList* list = abstractNumberingListOf(numberingListIndex);
    if (!list || !isListLevelIndexValid(levelIndex))
        return nullptr;
    // The instance's entry for the level wins when it holds an override. The returned pointer
    // points into either the instance or the abstract list, so it is only usable while that list
    // stays in the document.
    const std::optional<ListLevel>& overrideLevel =
        numberingLists_[static_cast<size_t>(numberingListIndex)]->levels()[static_cast<size_t>(levelIndex)].overrideLevel;
    return overrideLevel ? &*overrideLevel : &list->levels()[static_cast<size_t>(levelIndex)];
}

int32_t DocumentNumbering::addAbstractNumberingListUsingHistory(std::unique_ptr<AbstractNumberingList> list)
{
    // The step is recorded inside a batch, and commit is reached only if execute returns without
    // throwing.
    BatchUpdateScope batch(documentModel_);
    documentModel_.history().execute(
        std::make_unique<AddAbstractNumberingListHistoryItem>(documentModel_.mainPieceTable(), std::move(list)));
    batch.commit();
    // The history item appends at the end, so the new list's index is the count minus one.
    return abstractNumberingListCount() - 1;
}

int32_t DocumentNumbering::addNumberingListUsingHistory(std::unique_ptr<NumberingList> list)
{
    const int32_t abstractIndex = list->abstractNumberingListIndex();
    // The check comes before any history step, so a bad abstract index records nothing and the
    // passed list is discarded.
    if (abstractIndex < 0 || abstractIndex >= abstractNumberingListCount())
        throw core::EditorException::invalidValue(abstractIndex, "AbstractNumberingListIndex");
    BatchUpdateScope batch(documentModel_);
    documentModel_.history().execute(std::make_unique<AddNumberingListHistoryItem>(documentModel_.mainPieceTable(), std::move(list)));
    batch.commit();
    return numberingListCount() - 1;
}

void DocumentNumbering::changeListLevel(int32_t abstractNumberingListIndex, int32_t levelIndex,
                                        const std::function<void(ListLevel&)>& change)
{
    // abstractNumberingList throws for an unknown abstract index before `change` is called.
    const ListLevel old = abstractNumberingList(abstractNumberingListIndex).level(levelIndex);
    ListLevel changed = old;
    change(changed);
    // An edit that leaves the level equal to the old one records no undo step.
    if (changed == old)
        return;
    BatchUpdateScope batch(documentModel_);
    // Both lambdas capture the indices and whole copies of the levels, so redo and undo each set a
    // complete level by value. They assume the abstract list is still at the same index when they
    // run.
    documentModel_.history().execute(std::make_unique<FunctionalHistoryItem>(
        documentModel_.mainPieceTable(),
        [this, abstractNumberingListIndex, levelIndex, changed] {
            setListLevelCore(abstractNumberingListIndex, levelIndex, changed);
        },
        [this, abstractNumberingListIndex, levelIndex, old] { setListLevelCore(abstractNumberingListIndex, levelIndex, old); }));
    batch.commit();
}

void DocumentNumbering::setListLevelCore(int32_t abstractNumberingListIndex, int32_t levelIndex, const ListLevel& level)
{
    // No range check is made here; callers such as changeListLevel have already validated the
    // indices.
    abstractNumberingLists_[static_cast<size_t>(abstractNumberingListIndex)]->setLevel(levelIndex, level);
    // Indents and numbers of every paragraph of the list may change.
    documentModel_.resetFormattingCaches();
}

int32_t DocumentNumbering::generateNewAbstractNumberingListId() const noexcept
{
    return unusedId(abstractNumberingLists_);
}

int32_t DocumentNumbering::generateNewNumberingListId() const noexcept
{
    return unusedId(numberingLists_);
}

void DocumentNumbering::clear() noexcept
{
    // Instances go first, then the abstract lists they refer to by index.
    numberingLists_.clear();
    abstractNumberingLists_.clear();
    numberingListStyles_.clear();
}

void DocumentNumbering::appendAbstractNumberingListCore(std::unique_ptr<AbstractNumberingList> list)
{
    abstractNumberingLists_.push_back(std::move(list));
}

std::unique_ptr<AbstractNumberingList> DocumentNumbering::removeLastAbstractNumberingListCore()
{
    // Ownership goes back to the caller, so the undoing history item can keep the list for a later
    // redo.
    std::unique_ptr<AbstractNumberingList> last = std::move(abstractNumberingLists_.back());
    abstractNumberingLists_.pop_back();
    return last;
}

void DocumentNumbering::appendNumberingListCore(std::unique_ptr<NumberingList> list)
{
    numberingLists_.push_back(std::move(list));
}

std::unique_ptr<NumberingList> DocumentNumbering::removeLastNumberingListCore()
{
    std::unique_ptr<NumberingList> last = std::move(numberingLists_.back());
    numberingLists_.pop_back();
    return last;
}

} // namespace velmo::model
