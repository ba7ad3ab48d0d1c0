#include "layout/pages/layout_field_update.h"

#include "core/scope_guard.h"
#include "layout/pages/document_layout_service.h"
#include "model/document_model.h"
#include "model/fields/field_updater.h"
#include "model/story/piece_table.h"

#include <string>

namespace velmo::layout {

namespace {

/// The text of every story, so that two passes can be compared.
std::u16string documentText(const model::DocumentModel& document)
{
    std::u16string text;
    for (const model::PieceTable* story : document.pieceTables(true)) {
        text += story->storyText();
        text += u'\0'; // stories end apart: text moved from one to the next still counts
    }
    return text;
}

/// One update of all fields with page numbers from `pages`.
void updateFieldsOnce(model::DocumentModel& document, const DocumentLayoutService& pages)
{
    model::DocumentFieldServices& services = document.fieldServices();
    const model::IDocumentLayoutService* previousService = services.layoutService;
    const int32_t previousPageCount = services.documentPageCount;
    const core::ScopeGuard restore([&] {
        services.layoutService = previousService;
        services.documentPageCount = previousPageCount;
    });
    services.layoutService = &pages;
    services.documentPageCount = pages.pageCount();
    model::updateAllFields(document, model::UpdateFieldOperationType::Normal);
}

} // namespace

DocumentLayout updateFieldsWithLayout(model::DocumentModel& document, const std::function<DocumentLayout()>& layOut)
{
    const model::PieceTable& mainStory = document.mainPieceTable();
    DocumentLayout layout = layOut();
    for (int pass = 0; pass < kMaxFieldUpdatePasses; ++pass) {
        const std::u16string before = documentText(document);
        const DocumentLayoutService pages(layout, mainStory);
        updateFieldsOnce(document, pages);
        // The layout is always made again: an update may rebuild runs even where the text stays.
        layout = layOut();
        // Numbers found for pages that begin where they began, in an unchanged text, are right.
        if (documentText(document) == before && DocumentLayoutService(layout, mainStory).hasSamePages(pages))
            break;
    }
    return layout;
}

} // namespace velmo::layout
