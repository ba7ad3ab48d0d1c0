/*
 * Keeps a story's fields sorted by result-end run. Each field's index equals its position, and its
 * parent is the innermost field containing it. A nested field ends before its container does, so
 * children sit directly before their parent, and lookups binary-search on the last run index.
 * insertCore and removeCore keep parent links, indices, hyperlink record keys and sequence
 * counters in step. Run notifications shift the marks of fields ending at or after the run.
 * findFieldMarks rebuilds the mark triples from the runs alone.
 */
#include "model/fields/field_collection.h"

#include "core/editor_exception.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/field.h"
#include "model/fields/sequential_field_manager.h"
#include "model/hyperlinks/hyperlink_info_collection.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

#include <algorithm>
#include <cassert>

namespace velmo::model {

FieldCollection::FieldCollection(PieceTable& pieceTable)
    : pieceTable_(pieceTable), sequentialFieldManager_(std::make_unique<SequentialFieldManager>(pieceTable))
{
}

FieldCollection::~FieldCollection() = default;

// An out-of-range index throws instead of reading past the vector.
Field& FieldCollection::operator[](int32_t index) const
{
    if (index < 0 || index >= count())
        throw core::EditorException::invalidValue(index, "fieldIndex");
    return *fields_[static_cast<size_t>(index)];
}

// Returns the first position whose field does not end before runIndex, or count() if none. For
// fields ending at 5, 9 and 14, lowerBound(9) is 1 and lowerBound(15) is 3.
int32_t FieldCollection::lowerBound(RunIndex runIndex) const noexcept
{
    const auto found = std::lower_bound(fields_.begin(), fields_.end(), runIndex,
                                        [](const std::unique_ptr<Field>& field, RunIndex index) {
                                            return field->lastRunIndex() < index;
                                        });
    return static_cast<int32_t>(found - fields_.begin());
}

Field* FieldCollection::findFieldByRunIndex(RunIndex runIndex) const
{
    // The first field ending at or after the run either holds it or lies after it; then the
    // fields holding the run are that field's ancestors, the innermost one first.
    const int32_t position = lowerBound(runIndex);
    if (position >= count())
        return nullptr;
    for (Field* field = fields_[static_cast<size_t>(position)].get(); field; field = field->parent()) {
        if (field->containsRun(runIndex))
            return field;
    }
    return nullptr;
}

Field* FieldCollection::findFieldByResultEnd(RunIndex runIndex) const
{
    const int32_t position = lowerBound(runIndex);
    // Only a field whose result-end mark is exactly this run matches.
    if (position >= count() || fields_[static_cast<size_t>(position)]->lastRunIndex() != runIndex)
        return nullptr;
    return fields_[static_cast<size_t>(position)].get();
}

Field* FieldCollection::findFieldByCodeStart(RunIndex runIndex) const
{
    Field* field = findFieldByRunIndex(runIndex);
    // The innermost field holding the run is the one that could start there, because an outer
    // field cannot share its first run with an inner one.
    return field && field->firstRunIndex() == runIndex ? field : nullptr;
}

std::vector<Field*> FieldCollection::childrenOf(const Field* parent) const
{
    std::vector<Field*> result;
    // A null parent asks for the top-level fields, returned in collection order.
    if (!parent) {
        for (const auto& field : fields_) {
            if (!field->parent())
                result.push_back(field.get());
        }
        return result;
    }
    // What is nested in a field comes right before it in the order.
    for (int32_t position = parent->index() - 1; position >= 0; --position) {
        Field& field = *fields_[static_cast<size_t>(position)];
        // Once a field ends before the parent starts, no earlier field can lie inside it. The
        // reverse restores ascending order.
        if (field.lastRunIndex() < parent->firstRunIndex())
            break;
        if (field.parent() == parent)
            result.push_back(&field);
    }
    std::reverse(result.begin(), result.end());
    return result;
}

std::vector<Field*> FieldCollection::fieldsInside(RunIndex first, RunIndex last) const
{
    std::vector<Field*> result;
    // The scan starts at the first field ending at or after first. Since fields are sorted by end,
    // the first one ending past last ends the scan.
    for (int32_t position = lowerBound(first); position < count(); ++position) {
        Field& field = *fields_[static_cast<size_t>(position)];
        if (field.lastRunIndex() > last)
            break;
        if (field.firstRunIndex() >= first)
            result.push_back(&field);
    }
    return result;
}

// Sequence counters are reset after every structural change because numbering depends on field
// order.
void FieldCollection::clearCounters()
{
    sequentialFieldManager_->clearCounters();
}

Field* FieldCollection::findContainer(int32_t position, const Field& field) const noexcept
{
    // The field after this one in the order either contains it or is a later neighbour whose
    // ancestors include every field that contains this one.
    if (position + 1 >= count())
        return nullptr;
    Field* candidate = fields_[static_cast<size_t>(position + 1)].get();
    while (candidate && !candidate->contains(field))
        candidate = candidate->parent();
    return candidate;
}

void FieldCollection::insertCore(std::unique_ptr<Field> field)
{
    // Marks must strictly increase: code start, then code end, then result end.
    assert(field->firstRunIndex() < field->code().end && field->code().end < field->lastRunIndex() && "marks out of order");
    const int32_t position = lowerBound(field->lastRunIndex());
    Field& inserted = *field;
    fields_.insert(fields_.begin() + position, std::move(field));
    // The container is searched for after insertion, using the field that now follows the inserted
    // one.
    Field* container = findContainer(position, inserted);
    inserted.setParent(container);
    // Earlier fields that still reach into the new field and had the container as parent now lie
    // inside the new field, so they are re-parented to it.
    for (int32_t nested = position - 1; nested >= 0; --nested) {
        Field& candidate = *fields_[static_cast<size_t>(nested)];
        if (candidate.lastRunIndex() < inserted.firstRunIndex())
            break;
        if (candidate.parent() == container)
            candidate.setParent(&inserted);
    }
    renumberFrom(position);
    // Hyperlink records are keyed by field index, so their keys shift along with the renumbered
    // positions.
    pieceTable_.hyperlinkInfos().recalcKeys(position, 1);
    clearCounters();
}

std::unique_ptr<Field> FieldCollection::removeCore(Field& field)
{
    const int32_t position = field.index();
    // The field's index must name its own slot; a mismatch means the records are corrupt.
    if (position < 0 || position >= count() || fields_[static_cast<size_t>(position)].get() != &field)
        throw core::EditorException::internalError();
    // Direct children of the removed field are handed to its parent, or become top level if it had
    // none.
    for (int32_t nested = position - 1; nested >= 0; --nested) {
        Field& candidate = *fields_[static_cast<size_t>(nested)];
        if (candidate.lastRunIndex() < field.firstRunIndex())
            break;
        if (candidate.parent() == &field)
            candidate.setParent(field.parent());
    }
    std::unique_ptr<Field> removed = std::move(fields_[static_cast<size_t>(position)]);
    fields_.erase(fields_.begin() + position);
    // The detached object has no parent and index -1, ready for an undo step to insert it again.
    removed->setParent(nullptr);
    removed->setIndex(-1);
    removed->setPreparedCalculatedField(nullptr); // prepared for a pass it no longer takes part in
    renumberFrom(position);
    // A record left on a removed field would pass to the field after it: it goes with its field.
    // Undoable removals take it away first (removeFieldsLosingMarks).
    (void)pieceTable_.hyperlinkInfos().exchange(position, nullptr);
    pieceTable_.hyperlinkInfos().recalcKeys(position + 1, -1);
    clearCounters();
    return removed;
}

void FieldCollection::clear()
{
    fields_.clear();
    clearCounters();
}

void FieldCollection::renumberFrom(int32_t position) noexcept
{
    for (int32_t index = position; index < count(); ++index)
        fields_[static_cast<size_t>(index)]->setIndex(index);
}

void FieldCollection::onRunInserted(RunIndex runIndex)
{
    // Fields ending before the run keep their marks, so the loop starts at lowerBound.
    for (int32_t position = lowerBound(runIndex); position < count(); ++position)
        fields_[static_cast<size_t>(position)]->onRunInserted(runIndex);
}

void FieldCollection::onRunRemoved(RunIndex runIndex)
{
    for (int32_t position = lowerBound(runIndex); position < count(); ++position) {
        Field& field = *fields_[static_cast<size_t>(position)];
        if (field.isMark(runIndex)) {
            // Editing removes a field before its marks; a mark going alone would leave a record
            // pointing at other runs, so the record goes with it.
            assert(false && "a field mark removed while its field is recorded");
            (void)removeCore(field);
            // Removal shifts the next field into this slot, so the position is revisited.
            --position;
            continue;
        }
        field.onRunRemoved(runIndex);
    }
}

// Matches mark runs with a stack of open fields. Result ends close the innermost open field, so
// triples come out in result-end order, the same order the collection uses. Marks fitting no field
// go to strayMarks when it is given.
std::vector<FieldMarks> findFieldMarks(const PieceTable& pieceTable, std::vector<RunIndex>* strayMarks)
{
    struct OpenField {
        RunIndex codeStart;
        // -1 means no code-end mark has been seen yet for this field.
        RunIndex codeEnd{-1};
    };
    std::vector<FieldMarks> result;
    std::vector<OpenField> open;
    const auto stray = [strayMarks](RunIndex runIndex) {
        if (strayMarks)
            strayMarks->push_back(runIndex);
    };
    for (RunIndex runIndex(0); runIndex.value() < pieceTable.runCount(); ++runIndex) {
        switch (fieldMarkKind(pieceTable.run(runIndex).kind())) {
        case FieldMarkKind::CodeStart: open.push_back(OpenField{runIndex}); break;
        case FieldMarkKind::CodeEnd:
            // A code end with no open field, or a second code end for the same field, is stray.
            if (!open.empty() && open.back().codeEnd.value() < 0)
                open.back().codeEnd = runIndex;
            else
                stray(runIndex);
            break;
        case FieldMarkKind::ResultEnd:
            // A result end closes only a field whose code has already ended; otherwise it is
            // stray.
            if (!open.empty() && open.back().codeEnd.value() >= 0) {
                result.push_back(FieldMarks{open.back().codeStart, open.back().codeEnd, runIndex});
                open.pop_back();
            } else {
                stray(runIndex);
            }
            break;
        case FieldMarkKind::None: break;
        }
    }
    // Fields still open at the end of the story report their marks as stray.
    for (const OpenField& field : open) {
        stray(field.codeStart);
        if (field.codeEnd.value() >= 0)
            stray(field.codeEnd);
    }
    return result;
}

} // namespace velmo::model
