#pragma once

#include "core/positions.h"
#include "layout/background/document_layout_reset_type.h"
#include "model/document_model_listener.h"

#include <cstdint>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::layout {

class BackgroundFormatter;
class DocumentFormattingTarget;

/// What a batch's change actions ask of the main story's layout.
[[nodiscard]] DocumentLayoutResetType layoutResetType(model::DocumentModelChangeActions actions) noexcept;

/// Keeps a view's background layout in step with the document. Every batch update holds the worker
/// suspended from its first begin to its last end, so that the model never changes under a step;
/// when the batch ends, the boxes of the paragraphs it changed are dropped (with every later
/// paragraph's when it inserted or removed paragraphs or runs, since boxes name paragraphs and runs
/// by index, and every later list item's when a list item changed, since their numbers may have
/// moved) and the layout is re-formatted from the first changed paragraph.
///
/// Lives on the user-interface thread, the one that changes the model.
class DocumentChangesHandler final : public model::IDocumentModelListener {
public:
    /// Registers with `document`; all three outlive the handler.
    DocumentChangesHandler(model::DocumentModel& document, BackgroundFormatter& formatter, DocumentFormattingTarget& target);
    ~DocumentChangesHandler() override;
    DocumentChangesHandler(const DocumentChangesHandler&) = delete;
    DocumentChangesHandler& operator=(const DocumentChangesHandler&) = delete;

    void onBeginDocumentUpdate() override;
    void onDocumentChangesCollected(const model::DocumentModelDeferredChanges& changes) override;
    void onEndDocumentUpdate(model::DocumentModelChangeActions actions) override;

private:
    /// Drops the cached boxes of the paragraphs first..last and of whatever later ones depend on them.
    void invalidateBoxes(ParagraphIndex first, ParagraphIndex last);

    model::DocumentModel& document_;
    BackgroundFormatter& formatter_;
    DocumentFormattingTarget& target_;
    /// The main story's size when the batch began.
    int32_t paragraphCountBefore_ = 0;
    int32_t runCountBefore_ = 0;
};

} // namespace velmo::layout
