/*
 * Updates the fields of one piece table in passes. A pass clears the collection's counters, has
 * the calculator service prepare every listed field and all fields nested in it, and then updates
 * each listed field recursively. At the end it drops the prepared calculated field of every field
 * in the collection, all within one batch update. updateRecursive updates the fields inside a
 * field's code before the field itself. It updates the fields of the new result afterwards, unless
 * the update deleted the code or suppressed them. The free functions run passes for a selection's
 * top-level fields or for every story.
 */
#include "model/fields/field_updater.h"

#include "model/document_model.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/field.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_collection.h"
#include "model/fields/update_field_operation.h"
#include "model/story/piece_table.h"
#include "model/story/selection.h"

namespace velmo::model {

void FieldUpdater::updateFields(UpdateFieldOperationType updateType)
{
    updateFieldsCore(fieldsToUpdate(nullptr), updateType);
}

void FieldUpdater::updateFieldsCore(const std::vector<Field*>& fields, UpdateFieldOperationType updateType)
{
    // An empty list opens no batch and leaves the counters as they are.
    if (fields.empty())
        return;
    BatchUpdateScope batch(pieceTable_.documentModel());
    pieceTable_.fields().clearCounters(); // codes may have changed since they were counted
    prepareFieldsCore(fields, updateType);
    for (Field* field : fields)
        updateRecursive(*field, updateType);
    // Prepared fields the pass did not calculate (PAGEREF fields of new results) would be stale
    // in the next one.
    FieldCollection& collection = pieceTable_.fields();
    // Goes over the whole collection, not only the listed fields, because preparing also touched
    // the fields nested in them.
    for (int32_t index = 0; index < collection.count(); ++index)
        collection[index].setPreparedCalculatedField(nullptr);
    batch.commit();
}

void FieldUpdater::updateFieldAndNestedFields(Field& field)
{
    updateFieldsCore({&field}, UpdateFieldOperationType::Normal);
}

UpdateFieldOperationResult FieldUpdater::updateField(Field& field, MailMergeDataMode mailMergeDataMode,
                                                     UpdateFieldOperationType updateType)
{
    // Each call builds a new operation, so the updater keeps no state between fields.
    return UpdateFieldOperation(pieceTable_, field, mailMergeDataMode, updateType).execute();
}

// Must run before any update of the pass, the order updateFieldsCore keeps, because the updates
// use the prepared calculated fields.
void FieldUpdater::prepareFieldsCore(const std::vector<Field*>& fields, UpdateFieldOperationType updateType)
{
    FieldCalculatorService& calculator = pieceTable_.documentModel().fieldCalculatorService();
    for (Field* field : fields) {
        // The fields nested in it come first in the collection, the field itself last.
        for (Field* nested : pieceTable_.fields().fieldsInside(field->firstRunIndex(), field->lastRunIndex()))
            calculator.prepareField(pieceTable_, *nested, updateType);
    }
}

std::vector<Field*> FieldUpdater::fieldsToUpdate(const Field* parent) const
{
    return pieceTable_.fields().childrenOf(parent);
}

void FieldUpdater::updateRecursive(Field& field, UpdateFieldOperationType updateType)
{
    // Returning here also skips everything nested in the field.
    if (field.disableUpdate())
        return;
    // A child whose last run comes before the code-end run lies wholly inside the code.
    for (Field* child : fieldsToUpdate(&field)) {
        if (child->lastRunIndex() < field.code().end)
            updateRecursive(*child, updateType);
    }
    const UpdateFieldOperationResult result =
        updateField(field, pieceTable_.documentModel().fieldServices().mailMergeDataMode, updateType);
    // Once the code is deleted the field and its children are gone, so the result children are not
    // visited.
    if (result.result == UpdateFieldResult::FieldUpdatedAndCodeDeleted || result.suppressUpdateInnerCodeFields)
        return;
    // The children are fetched again because the update replaced the result, which may hold new
    // fields. Only those starting at or after the result start are taken.
    for (Field* child : fieldsToUpdate(&field)) {
        if (child->firstRunIndex() >= field.result().start && updatesWithResult(*child))
            updateRecursive(*child, updateType);
    }
}

bool FieldUpdater::updatesWithResult(const Field& field) const
{
    // A field the calculator service cannot parse gives null and is not updated with the result.
    const std::unique_ptr<CalculatedFieldBase> parsed =
        pieceTable_.documentModel().fieldCalculatorService().parseField(pieceTable_, field);
    return parsed && parsed->fieldTypeName() != u"PAGEREF";
}

void updateSelectedFields(DocumentModel& documentModel)
{
    const Selection& selection = documentModel.selection();
    // A collapsed selection updates nothing.
    if (selection.activeItem().length() < 1)
        return;
    PieceTable& pieceTable = selection.pieceTable();
    const DocumentLogPosition start = selection.normalizedStart();
    // The end is made inclusive and then clamped to the document end so findPosition stays in
    // range. For example, a selection from 5 to 9 takes the runs at positions 5 and 8.
    const DocumentLogPosition end = selection.normalizedEnd() - 1;
    const RunIndex firstRun = pieceTable.findPosition(start).runIndex;
    const RunIndex lastRun = pieceTable.findPosition(std::min(end, pieceTable.documentEndLogPosition())).runIndex;
    std::vector<Field*> fields;
    // A top-level field is taken when its run span overlaps the selected runs at all, so a field
    // that is only partly selected is updated too.
    for (Field* field : pieceTable.fields().childrenOf(nullptr)) {
        if (field->lastRunIndex() >= firstRun && field->firstRunIndex() <= lastRun)
            fields.push_back(field);
    }
    FieldUpdater(pieceTable).updateFieldsCore(fields, UpdateFieldOperationType::Normal);
}

void updateAllFields(DocumentModel& documentModel, UpdateFieldOperationType updateType)
{
    // Each story gets its own updater and therefore its own pass and batch update.
    for (PieceTable* story : documentModel.pieceTables(true))
        FieldUpdater(*story).updateFields(updateType);
}

} // namespace velmo::model
