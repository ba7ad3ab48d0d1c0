/*
 * Computes page-number and page-count fields. PageField returns the layout service's page number
 * text when it can get one for a main-story field. Otherwise, and for page counts in header or
 * footer stories, the result is a one-run document. That run's layout-dependent formatting object
 * holds the field's numeric picture and general formats. applyFieldFormatting is overridden so
 * that result documents are not formatted a second time.
 */
#include "model/fields/page_fields.h"

#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_result_model.h"
#include "model/fields/layout_dependent_field_formatting.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/text_box_stories.h"
#include "model/story/content_type.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

namespace velmo::model {

namespace {

/// A fragment holding one layout-dependent run with `formatting`.
CalculatedFieldValue layoutDependentValue(const DocumentModel& documentModel,
                                          std::shared_ptr<const LayoutDependentFieldFormatting> formatting)
{
    std::unique_ptr<DocumentModel> result = createFieldResultModel(documentModel);
    PieceTable& story = result->mainPieceTable();
    InputPosition position = story.createInputPosition(DocumentLogPosition(0));
    story.insertObjectRun(position, RunKind::LayoutDependentText);
    // The run just inserted at position 0 of the fresh result story is run 0, so the cast matches
    // the kind inserted above.
    static_cast<LayoutDependentTextRun&>(story.run(RunIndex(0))).setFieldFormatting(std::move(formatting));
    return CalculatedFieldValue(std::move(result));
}

/// The story a text box's story is anchored in, followed to the end; the story itself otherwise.
const PieceTable& topLevelStory(const PieceTable& pieceTable)
{
    const PieceTable* story = &pieceTable;
    // Follows anchors from story to story until it reaches one with no text box anchor, so a text
    // box placed in a header counts as header content below.
    while (const FloatingObjectAnchorRun* anchor = textBoxAnchor(*story))
        story = &anchor->pieceTable();
    return *story;
}

} // namespace

UpdateFieldOperationTypes PageField::allowedUpdateTypes(const std::optional<FieldUpdateOnLoadOptions>&) const
{
    return UpdateFieldOperationTypes::all();
}

CalculatedFieldValue PageField::getCalculatedValue(const FieldCalculationContext& context)
{
    const DocumentModel& documentModel = context.documentModel();
    // Only the main story asks the layout. With no layout, another story, or no number from the
    // layout, the field falls back to the layout-dependent run.
    if (const IDocumentLayoutService* layout = documentModel.fieldServices().layoutService; layout && context.pieceTable.isMain()) {
        if (std::optional<std::u16string> number = layout->pageNumberText(context.field.startLogPosition()))
            return CalculatedFieldValue(std::move(*number));
    }
    return layoutDependentValue(documentModel, std::make_shared<PageFieldResultFormatting>(numericPicture(), generalFormats()));
}

// Does nothing: the result is either finished text from the layout or a run that already carries
// its formatting.
void PageField::applyFieldFormatting(CalculatedFieldValue&, const DocumentModel&) const {}

UpdateFieldOperationTypes NumPagesField::allowedUpdateTypes(const std::optional<FieldUpdateOnLoadOptions>&) const
{
    return UpdateFieldOperationTypes::all();
}

CalculatedFieldValue NumPagesField::getCalculatedValue(const FieldCalculationContext& context)
{
    const DocumentModel& documentModel = context.documentModel();
    // In a header or footer the count is left to the run. Elsewhere, the page count held by the
    // field services is returned as a number.
    if (topLevelStory(context.pieceTable).contentType().isHeaderFooter())
        return layoutDependentValue(documentModel, std::make_shared<NumPagesFieldResultFormatting>(numericPicture(), generalFormats()));
    return CalculatedFieldValue(static_cast<int64_t>(documentModel.fieldServices().documentPageCount));
}

void NumPagesField::applyFieldFormatting(CalculatedFieldValue& value, const DocumentModel& documentModel) const
{
    // Only a plain value goes through base formatting; a result document already carries its
    // formatting in the run.
    if (!value.documentModel())
        CalculatedFieldBase::applyFieldFormatting(value, documentModel);
}

} // namespace velmo::model
