#include "layout/background/document_changes_handler.h"

#include "layout/background/background_formatter.h"
#include "layout/background/document_formatting_target.h"
#include "model/document_model.h"
#include "model/document_model_deferred_changes.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::layout {

DocumentLayoutResetType layoutResetType(model::DocumentModelChangeActions actions) noexcept
{
    using A = model::DocumentModelChangeActions;
    if (model::hasAny(actions, A::ResetAllPrimaryLayout))
        return DocumentLayoutResetType::AllPrimaryLayout;
    if (model::hasAny(actions, A::ResetPrimaryLayout))
        return DocumentLayoutResetType::PrimaryLayoutFormPosition;
    if (model::hasAny(actions, A::ResetSecondaryLayout))
        return DocumentLayoutResetType::SecondaryLayout;
    return DocumentLayoutResetType::None;
}

DocumentChangesHandler::DocumentChangesHandler(model::DocumentModel& document, BackgroundFormatter& formatter,
                                               DocumentFormattingTarget& target)
    : document_(document), formatter_(formatter), target_(target)
{
    document_.addListener(*this);
}

DocumentChangesHandler::~DocumentChangesHandler()
{
    document_.removeListener(*this);
}

void DocumentChangesHandler::onBeginDocumentUpdate()
{
    formatter_.suspendWorkThread();
    const model::PieceTable& story = document_.mainPieceTable();
    paragraphCountBefore_ = story.paragraphCount();
    runCountBefore_ = story.runCount();
}

void DocumentChangesHandler::onDocumentChangesCollected(const model::DocumentModelDeferredChanges& changes)
{
    const DocumentLayoutResetType resetType = layoutResetType(changes.changeActions);
    const model::PieceTable& story = document_.mainPieceTable();
    const int32_t lastRun = story.runCount() - 1;
    if (changes.changeStart > changes.changeEnd || changes.changeStart.value() > lastRun) {
        // Nothing of the main story changed (another story, or no content at all).
        if (resetType == DocumentLayoutResetType::AllPrimaryLayout)
            formatter_.notifyDocumentChanged(DocumentLogPosition(0), resetType);
        return;
    }
    const RunIndex startRun = changes.changeStart;
    const RunIndex endRun(std::min(changes.changeEnd.value(), lastRun));
    const ParagraphIndex first = story.run(startRun).paragraph().index();
    const ParagraphIndex last = story.run(endRun).paragraph().index();
    switch (resetType) {
    case DocumentLayoutResetType::None:
        return;
    case DocumentLayoutResetType::SecondaryLayout:
        target_.formatPagesSecondary(first, last);
        return;
    case DocumentLayoutResetType::AllPrimaryLayout:
    case DocumentLayoutResetType::PrimaryLayoutFormPosition:
        invalidateBoxes(first, last);
        formatter_.notifyDocumentChanged(story.runLogPosition(startRun), resetType);
        return;
    }
}

void DocumentChangesHandler::onEndDocumentUpdate(model::DocumentModelChangeActions /*actions*/)
{
    formatter_.resumeWorkThread();
}

void DocumentChangesHandler::invalidateBoxes(ParagraphIndex first, ParagraphIndex last)
{
    ParagraphBoxCache& cache = target_.formatter().boxCache();
    const model::PieceTable& story = document_.mainPieceTable();
    const int32_t count = story.paragraphCount();
    const bool shifted = count != paragraphCountBefore_ || story.runCount() != runCountBefore_;
    const int32_t end = shifted ? std::max(count, paragraphCountBefore_) : last.value() + 1;
    bool listItemChanged = false;
    for (ParagraphIndex index = first; index.value() < end; ++index) {
        const ParagraphBoxCollection* cached = cache.find(index);
        listItemChanged = listItemChanged || (cached && cached->numberingListMarker) || (index.value() < count && story.paragraph(index).isInList());
        cache.invalidate(index);
    }
    if (!listItemChanged)
        return;
    for (ParagraphIndex index(end); index.value() < count; ++index) {
        const ParagraphBoxCollection* cached = cache.find(index);
        if (cached && cached->numberingListMarker)
            cache.invalidate(index);
    }
}

} // namespace velmo::layout
