/*
 * Turns a field's code into a calculated-field object and decides whether its result is
 * recomputed. parse reads the first token as the type name, creates that type, parses the
 * remaining instructions into it and initializes it with the document. prepareField runs before a
 * calculation pass and stores a prepared object on the field. calculateField then takes that
 * object, or parses afresh without one, and returns either a new value or a KeepOldResult value
 * together with the update types the type allows.
 */
#include "model/fields/field_calculator_service.h"

#include "model/document_model.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/field.h"
#include "model/fields/field_scanner.h"
#include "model/fields/field_type_registry.h"
#include "model/fields/instruction_collection.h"

namespace velmo::model {

namespace {

/// Whether updates skip the field: its own DisableUpdate or that of a field it lies in.
bool isUpdateDisabled(const Field& field) noexcept
{
    // The walk goes from the field itself outward through every enclosing field.
    for (const Field* current = &field; current; current = current->parent()) {
        if (current->disableUpdate())
            return true;
    }
    return false;
}

// The value carries only KeepOldResult, so the field's present result runs are kept. The update
// types are just Normal.
CalculateFieldResult keepOldResult()
{
    CalculatedFieldValue value;
    value.addOptions(FieldResultOptions::KeepOldResult);
    return CalculateFieldResult{std::move(value), {UpdateFieldOperationType::Normal}};
}

} // namespace

std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::createField(std::u16string_view typeName)
{
    // A type name that creates no object yields null; parse treats null as an unknown field type.
    return createCalculatedField(typeName);
}

// Returns null when the code has no first token or the name creates no object. Exceptions from
// scanning or initializing propagate to the caller.
std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::parse(const PieceTable& pieceTable, const Field& field) const
{
    FieldScanner scanner(pieceTable, field);
    std::optional<FieldTypeToken> type = scanner.scanFirstToken();
    if (!type)
        return nullptr;
    std::unique_ptr<CalculatedFieldBase> calculated = createField(type->name);
    if (!calculated)
        return nullptr;
    InstructionCollection instructions;
    instructions.setFieldType(std::move(*type));
    parseInstructions(scanner, *calculated, instructions);
    calculated->initialize(documentModel_, std::move(instructions));
    return calculated;
}

std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::parseField(const PieceTable& pieceTable, const Field& field) const noexcept
{
    // Any exception is turned into null, so preparation never throws from parsing.
    try {
        return parse(pieceTable, field);
    } catch (...) {
        return nullptr;
    }
}

// Three checks run in order. The update type must be among those allowed. A Copy update also needs
// the updateFieldsOnPaste option. Finally the type itself must agree.
bool FieldCalculatorService::mayCalculate(const CalculatedFieldBase& calculated, UpdateFieldOperationTypes allowed,
                                          UpdateFieldOperationType updateType) const
{
    if (!allowed.contains(updateType))
        return false;
    if (updateType == UpdateFieldOperationType::Copy && !documentModel_.fieldOptions().updateFieldsOnPaste)
        return false;
    return calculated.isUpdateAllowed(updateType, documentModel_);
}

std::optional<CalculateFieldResult> FieldCalculatorService::calculateField(PieceTable& pieceTable, Field& field,
                                                                           MailMergeDataMode mailMergeDataMode,
                                                                           UpdateFieldOperationType updateType)
{
    // Null means the code has no type token or no object could be made for it, as opposed to a
    // deliberately kept result.
    FieldScanner scanner(pieceTable, field);
    const std::optional<FieldTypeToken> type = scanner.scanFirstToken();
    if (!type)
        return std::nullopt;
    // Formulas and equations are not calculated here: their results stay as the document has them.
    if (type->kind == FieldNameKind::Formula || type->kind == FieldNameKind::Equation)
        return keepOldResult();
    // The prepared object is consumed here, so the next calculation parses again unless
    // prepareField runs again first.
    std::unique_ptr<CalculatedFieldBase> calculated = field.takePreparedCalculatedField();
    if (!calculated)
        calculated = parse(pieceTable, field);
    if (!calculated)
        return std::nullopt;
    // A locked field keeps its result unless its type calculates even when locked.
    if (field.isLocked() && !calculated->calculatesWhenLocked())
        return keepOldResult();
    // On refusal the result carries the type's allowed update types instead of just Normal, so the
    // caller still learns which updates the type accepts.
    if (!mayCalculate(*calculated, calculated->allowedUpdateTypes(updateOnLoadOptions_), updateType)) {
        CalculateFieldResult result = keepOldResult();
        result.updateTypes = calculated->allowedUpdateTypes(updateOnLoadOptions_);
        return result;
    }
    const FieldCalculationContext context{pieceTable, field, mailMergeDataMode, updateType};
    CalculatedFieldValue value = calculated->update(context);
    // Asked again: a type may narrow them by what it found (an empty DOCVARIABLE drops Load).
    return CalculateFieldResult{std::move(value), calculated->allowedUpdateTypes(updateOnLoadOptions_)};
}

void FieldCalculatorService::prepareField(PieceTable& pieceTable, Field& field, UpdateFieldOperationType updateType)
{
    // Cleared first so that every early return below leaves no prepared object behind.
    field.setPreparedCalculatedField(nullptr); // what an earlier pass left is stale by now
    std::unique_ptr<CalculatedFieldBase> calculated = parseField(pieceTable, field);
    // Preparation is skipped when parsing fails, the type has no preparation step, or this update
    // type would not be calculated anyway.
    if (!calculated || !calculated->canPrepare() || !mayCalculate(*calculated, calculated->allowedUpdateTypes(updateOnLoadOptions_), updateType))
        return;
    // A field the pass leaves as it is would only leave traces of its preparation (bookmarks).
    if ((field.isLocked() && !calculated->calculatesWhenLocked()) || isUpdateDisabled(field))
        return;
    try {
        // commit is reached only if beforeCalculateFields returns normally. Only std::exception is
        // caught; anything else leaves this function.
        BatchUpdateScope batch(documentModel_);
        calculated->beforeCalculateFields(pieceTable, field);
        batch.commit();
    } catch (const std::exception&) {
        return; // undone; the calculation tries again and keeps the old result if it fails too
    }
    // calculateField takes this object on the next pass instead of parsing the code again.
    field.setPreparedCalculatedField(std::move(calculated));
}

} // namespace velmo::model
