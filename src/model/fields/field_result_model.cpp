/*
 * Builds a separate document model that holds field results, and writes one whole field (code and
 * result) into a piece table. createFieldResultModel gives the new model the source's image codec
 * and a copy of its document variables, and turns font substitution off. insertFieldWithResult
 * inserts the field's five parts in story order inside one batch update and returns the Field that
 * the collection records for them.
 */
#include "model/fields/field_result_model.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/pictures/document_images.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

namespace velmo::model {

std::unique_ptr<DocumentModel> createFieldResultModel(const DocumentModel& source)
{
    auto model = std::make_unique<DocumentModel>(nullptr, source.images().codec());
    // The target splits runs by font coverage when the content arrives there.
    model->setUseFontSubstitution(false);
    model->variables() = source.variables();
    return model;
}

Field& insertFieldWithResult(PieceTable& pieceTable, InputPosition& position, std::u16string_view code, std::u16string_view result)
{
    // The commit comes only after the new field has been found, so an insertion that yields no
    // field never reaches it.
    BatchUpdateScope batch(pieceTable.documentModel());
    pieceTable.insertObjectRun(position, RunKind::FieldCodeStart);
    if (!code.empty())
        pieceTable.insertText(position, code);
    pieceTable.insertObjectRun(position, RunKind::FieldCodeEnd);
    if (!result.empty())
        pieceTable.insertText(position, result);
    pieceTable.insertObjectRun(position, RunKind::FieldResultEnd);
    // The position has moved past the FieldResultEnd run that was just inserted, so the position
    // before it falls in that run, and the collection finds the field by that run.
    Field* field = pieceTable.fields().findFieldByResultEnd(pieceTable.findPosition(position.logPosition - 1).runIndex);
    if (!field)
        throw core::EditorException::internalError();
    batch.commit();
    return *field;
}

} // namespace velmo::model
