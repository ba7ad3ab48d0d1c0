// The field steps of a story: fields made over mark runs, removed with their content, and their
// undoable flags.
#include "model/story/piece_table.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/fields/field_history_items.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/story/runs.h"

#include <algorithm>

namespace velmo::model {

namespace {

/// Whether the runs of the range hold whole fields only: every mark has its partners inside.
bool holdsWholeFields(const PieceTable& pieceTable, RunIndex first, RunIndex last)
{
    // Works as a stack with one entry per field whose start mark was seen and whose result end was
    // not; each entry tells whether that field's code end has been seen yet. Example: Start,
    // CodeEnd, ResultEnd pushes false, sets it true, then pops, leaving an empty stack. Start,
    // ResultEnd fails at the ResultEnd.
    std::vector<bool> codeEnded; // per open field
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        switch (fieldMarkKind(pieceTable.run(runIndex).kind())) {
        case FieldMarkKind::CodeStart: codeEnded.push_back(false); break;
        case FieldMarkKind::CodeEnd:
            // A code end with no open field, or a second code end for the innermost open field,
            // means its partner lies outside the range.
            if (codeEnded.empty() || codeEnded.back())
                return false;
            codeEnded.back() = true;
            break;
        case FieldMarkKind::ResultEnd:
            // A result end is only valid once the innermost open field's code end has been seen.
            if (codeEnded.empty() || !codeEnded.back())
                return false;
            codeEnded.pop_back();
            break;
        case FieldMarkKind::None: break;
        }
    }
    // A field still open here has its result end past the range.
    return codeEnded.empty();
}

} // namespace

// Checks that the position is valid, that each span fits before the document end and that each
// span holds whole fields only. It then inserts the start, code-end and result-end marks inside
// one batch, which is committed only after the new field is found. Worked example: logPosition 10
// with codeLength 5 puts the start mark at 10, which shifts the code to 11..15, so the code end
// mark goes in at 16.
Field& PieceTable::createField(DocumentLogPosition logPosition, int32_t codeLength, int32_t resultLength)
{
    validateInsertPosition(logPosition);
    if (codeLength < 0 || logPosition + codeLength > documentEndLogPosition())
        throw core::EditorException::invalidValue(codeLength, "codeLength");
    if (resultLength < 0 || logPosition + codeLength + resultLength > documentEndLogPosition())
        throw core::EditorException::invalidValue(resultLength, "resultLength");
    // The new marks may not cut another field in two.
    const auto holdsWholeFieldsOnly = [this](DocumentLogPosition start, int32_t length) {
        // An empty span holds no marks, so it cannot split a field; this also skips the run lookup
        // for a zero length.
        if (length == 0)
            return true;
        const RunInfo range = findRunInfo(start, length);
        return holdsWholeFields(*this, range.normalizedStart.runIndex, range.normalizedEnd.runIndex);
    };
    if (!holdsWholeFieldsOnly(logPosition, codeLength))
        throw core::EditorException::invalidValue(codeLength, "codeLength");
    if (!holdsWholeFieldsOnly(logPosition + codeLength, resultLength))
        throw core::EditorException::invalidValue(resultLength, "resultLength");
    BatchUpdateScope batch(*documentModel_);
    InputPosition start = createInputPosition(logPosition);
    insertObjectRun(start, RunKind::FieldCodeStart);
    // The +1 accounts for the start mark that was just inserted, which moved the code text one
    // position to the right.
    InputPosition codeEnd = createInputPosition(logPosition + 1 + codeLength);
    insertObjectRun(codeEnd, RunKind::FieldCodeEnd);
    // An empty result: the end mark goes right after the code end mark, with the same input position.
    InputPosition resultEnd = resultLength == 0 ? codeEnd : createInputPosition(codeEnd.logPosition + resultLength);
    insertObjectRun(resultEnd, RunKind::FieldResultEnd);
    // Looks up the field that the collection registered for the new result end mark. A missing
    // field means the three marks were not recorded as one field, and that is raised as an
    // internal error before the batch is committed.
    Field* field = fields_->findFieldByResultEnd(findPosition(resultEnd.logPosition - 1).runIndex);
    if (!field)
        throw core::EditorException::internalError();
    batch.commit();
    return *field;
}

// Rejects a field of another piece table, or one whose index is below zero. Otherwise it deletes
// the field's whole span, from the start mark through the result end mark, as one batched step.
void PieceTable::removeField(Field& field)
{
    if (&field.pieceTable() != this || field.index() < 0)
        throw core::EditorException::invalidValue("a field of another story", "field");
    BatchUpdateScope batch(*documentModel_);
    deleteContent(field.startLogPosition(), field.totalLength());
    batch.commit();
}

// Returns nullptr when the marks before the result end do not pair up, or when a nested result end
// has no recorded field. Otherwise the field is added through an undoable history item.
Field* PieceTable::addFieldEndingAt(RunIndex resultEnd)
{
    // Back from the result end: the fields nested in the result and the code are recorded
    // already and are skipped whole; the first code end and code start left are this field's.
    RunIndex codeEnd(-1);
    for (RunIndex runIndex = resultEnd - 1; runIndex.value() >= 0; --runIndex) {
        switch (fieldMarkKind(run(runIndex).kind())) {
        case FieldMarkKind::ResultEnd: {
            const Field* nested = fields_->findFieldByResultEnd(runIndex);
            if (!nested)
                return nullptr;
            // Jumps to the nested field's start mark, and the loop's decrement then steps past it.
            // This is why nested fields must already be recorded.
            runIndex = nested->firstRunIndex();
            break;
        }
        case FieldMarkKind::CodeEnd:
            // A second unpaired code end before any start mark means the marks are malformed.
            if (codeEnd.value() >= 0)
                return nullptr;
            codeEnd = runIndex;
            break;
        case FieldMarkKind::CodeStart: {
            if (codeEnd.value() < 0)
                return nullptr;
            auto* item = static_cast<AddFieldHistoryItem*>(documentModel_->history().execute(
                std::make_unique<AddFieldHistoryItem>(*this, FieldMarks{runIndex, codeEnd, resultEnd})));
            // When execute returns no item, the field is looked up again by its result end.
            return item ? item->field() : fields_->findFieldByResultEnd(resultEnd);
        }
        case FieldMarkKind::None: break;
        }
    }
    return nullptr;
}

// Collects the mark runs inside [first, last] whose own field reaches outside that range. Example:
// a field spanning runs 3..8 with the range 5..10 yields those of its marks that lie in runs 5..8.
std::vector<RunIndex> PieceTable::marksOfFieldsCrossing(RunIndex first, RunIndex last) const
{
    std::vector<RunIndex> result;
    // When there are no fields, there is nothing to scan.
    if (fields_->isEmpty())
        return result;
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        if (!run(runIndex).isFieldRun())
            continue;
        const Field* field = fields_->findFieldByRunIndex(runIndex);
        // isMark drops runs that findFieldByRunIndex maps to a field but that are not that field's
        // own marks.
        if (field && field->isMark(runIndex) && (field->firstRunIndex() < first || field->lastRunIndex() > last))
            result.push_back(runIndex);
    }
    return result;
}

void PieceTable::toggleFieldCodes(Field& field)
{
    // The new view is computed once, so redo always applies value and undo always applies !value,
    // whatever the state is at replay time.
    const bool value = !field.isCodeView();
    BatchUpdateScope batch(*documentModel_);
    const auto apply = [this, &field](bool codeView) {
        field.setCodeViewCore(codeView);
        // Besides flipping the flag, this reports a change over the field's whole run span.
        documentModel_->applyChanges(*this, DocumentModelChangeType::ToggleFieldCodes, field.firstRunIndex(),
                                     field.lastRunIndex());
    };
    documentModel_->history().execute(std::make_unique<FunctionalHistoryItem>(
        *this, [apply, value] { apply(value); }, [apply, value] { apply(!value); }));
    batch.commit();
}

void PieceTable::setFieldLocked(Field& field, bool locked)
{
    // An unchanged flag returns early, so no empty history entry is recorded.
    if (field.isLocked() == locked)
        return;
    BatchUpdateScope batch(*documentModel_);
    const auto apply = [this, &field](bool value) {
        field.setLockedCore(value);
        documentModel_->applyChanges(*this, DocumentModelChangeType::ToggleFieldLocked, field.firstRunIndex(),
                                     field.lastRunIndex());
    };
    documentModel_->history().execute(std::make_unique<FunctionalHistoryItem>(
        *this, [apply, locked] { apply(locked); }, [apply, locked] { apply(!locked); }));
    batch.commit();
}

void PieceTable::setFieldDisableUpdate(Field& field, bool disableUpdate)
{
    if (field.disableUpdate() == disableUpdate)
        return;
    BatchUpdateScope batch(*documentModel_);
    Field* target = &field;
    // Unlike code view and locking, this flag change reports no model change over the field's
    // runs.
    documentModel_->history().execute(std::make_unique<FunctionalHistoryItem>(
        *this, [target, disableUpdate] { target->setDisableUpdateCore(disableUpdate); },
        [target, disableUpdate] { target->setDisableUpdateCore(!disableUpdate); }));
    batch.commit();
}

} // namespace velmo::model
