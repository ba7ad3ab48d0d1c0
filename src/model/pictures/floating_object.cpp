/*
 * Represents a floating object anchored to a run in a story. Its formatting and shape are indices
 * into the document's picture formatting caches, and it owns its content, which starts empty.
 * Property and shape edits go through changeRunRecord with the change actions the document must
 * carry out. Replacing the content is an undoable swap. When the content is a text box, attach and
 * detach register it with the anchor run's story and unregister it; swapContent detaches before
 * the swap and attaches after it, but only while the anchor run is in its story.
 */
#include "model/pictures/floating_object.h"

#include "model/history/document_history.h"
#include "model/history/history_item.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/pictures_internal.h"
#include "model/pictures/text_box_content_type.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/story/selection.h"

namespace velmo::model {

using pictures_internal::changeRunRecord;
using pictures_internal::kObjectChangeActions;
using pictures_internal::notifyRunChanged;

namespace {

PictureFormattingCaches& cachesOf(const FloatingObjectAnchorRun& run)
{
    return run.pieceTable().documentModel().cache().pictureCaches();
}

TextBoxContentType* textBoxOf(const CustomObjectContent& content) noexcept
{
    // static_cast below is valid only because kind() reports a text box; any other kind gives
    // null.
    if (content.kind() != ObjectContentKind::TextBox)
        return nullptr;
    return &static_cast<const TextBoxFloatingObjectContent&>(content).textBox();
}

/// Replaces a floating object's content; keeps the other one for the way back.
class FloatingObjectContentChangedHistoryItem final : public HistoryItem {
public:
    // The item starts out holding the new content. Redo swaps it in and keeps the old one, and
    // undo swaps back, so both directions are the same swap.
    FloatingObjectContentChangedHistoryItem(FloatingObject& floatingObject, std::unique_ptr<CustomObjectContent> content)
        : HistoryItem(floatingObject.run().pieceTable()), floatingObject_(floatingObject), other_(std::move(content))
    {
    }

protected:
    void redoCore() override { floatingObject_.swapContent(other_); }
    void undoCore() override { floatingObject_.swapContent(other_); }

private:
    FloatingObject& floatingObject_; // its anchor run is in the story whenever this item runs
    std::unique_ptr<CustomObjectContent> other_;
};

} // namespace

// A new object starts with empty content and the default cache indices.
FloatingObject::FloatingObject(FloatingObjectAnchorRun& run) : run_(&run), content_(std::make_unique<EmptyFloatingObjectContent>()) {}

FloatingObject::~FloatingObject() = default;

const FloatingObjectFormatting& FloatingObject::properties() const
{
    return cachesOf(*run_).floatingObjectFormattingCache[propertiesIndex_];
}

void FloatingObject::changeProperties(const std::function<void(FloatingObjectFormatting&)>& change)
{
    // A property change also resets the primary layout, because position and size move the text; a
    // shape change only redraws.
    changeRunRecord(*run_, cachesOf(*run_).floatingObjectFormattingCache, propertiesIndex_, change,
                    kObjectChangeActions | DocumentModelChangeActions::ResetAllPrimaryLayout);
}

void FloatingObject::setZOrder(int32_t zOrder)
{
    // The Use option marks the field as set in the record, not just changed.
    changeProperties([zOrder](FloatingObjectFormatting& f) { f.set(&FloatingObjectInfo::zOrder, zOrder, UseFloatingObjectOption::UseZOrder); });
}

void FloatingObject::setOffset(Point offset)
{
    changeProperties([offset](FloatingObjectFormatting& f) { f.set(&FloatingObjectInfo::offset, offset, UseFloatingObjectOption::UseOffset); });
}

void FloatingObject::setActualSize(Size size)
{
    changeProperties([size](FloatingObjectFormatting& f) { f.setActualSize(size); });
}

const ShapeFormatting& FloatingObject::shape() const
{
    return cachesOf(*run_).shapeFormattingCache[shapeIndex_];
}

void FloatingObject::changeShape(const std::function<void(ShapeFormatting&)>& change)
{
    changeRunRecord(*run_, cachesOf(*run_).shapeFormattingCache, shapeIndex_, change, DocumentModelChangeActions::Redraw);
}

void FloatingObject::setContent(std::unique_ptr<CustomObjectContent> content)
{
    DocumentModel& document = run_->pieceTable().documentModel();
    // The content change is recorded inside a batch, and commit is reached only if execute does
    // not throw.
    BatchUpdateScope batch(document);
    document.history().execute(std::make_unique<FloatingObjectContentChangedHistoryItem>(*this, std::move(content)));
    batch.commit();
}

void FloatingObject::swapContent(std::unique_ptr<CustomObjectContent>& other)
{
    const bool inStory = run_->isInStory();
    // A run outside its story has no registered text box to take away or add.
    if (inStory)
        detach();
    std::swap(content_, other);
    if (inStory) {
        attach();
        notifyRunChanged(*run_, kObjectChangeActions | DocumentModelChangeActions::ResetAllPrimaryLayout);
    }
}

void FloatingObject::copyFrom(const FloatingObject& source)
{
    const FloatingObjectFormatting properties = source.properties();
    const ShapeFormatting shape = source.shape();
    changeProperties([&properties](FloatingObjectFormatting& f) { f = properties; });
    changeShape([&shape](ShapeFormatting& f) { f = shape; });
    // When both contents are empty, no content step is added; otherwise the source content is
    // cloned for this object's run and document.
    if (source.content().kind() != ObjectContentKind::Empty || content_->kind() != ObjectContentKind::Empty)
        setContent(source.content().clone(*run_, run_->pieceTable().documentModel()));
}

void FloatingObject::initializeFrom(const FloatingObject& source, std::unique_ptr<CustomObjectContent> content)
{
    // Takes the source's cache indices and the given content directly: no history step, no change
    // notification and no attach.
    propertiesIndex_ = source.propertiesIndex_;
    shapeIndex_ = source.shapeIndex_;
    content_ = std::move(content);
}

void FloatingObject::attach()
{
    TextBoxContentType* textBox = textBoxOf(*content_);
    if (!textBox)
        return;
    textBox->setAnchorRun(run_);
    run_->pieceTable().addTextBox(*textBox);
}

void FloatingObject::detach()
{
    TextBoxContentType* textBox = textBoxOf(*content_);
    if (!textBox)
        return;
    PieceTable& story = run_->pieceTable();
    DocumentModel& document = story.documentModel();
    // Only when the active story is the box's own text does the selection need moving.
    if (&document.activePieceTable() == &textBox->pieceTable()) {
        // The caret was in the box: it goes back to where the box is anchored.
        const RunIndex runIndex = story.calculateRunIndex(*run_, RunIndex(-1));
        // A negative run index falls back to position 0.
        const DocumentLogPosition anchor = runIndex.value() >= 0 ? story.runLogPosition(runIndex) : DocumentLogPosition(0);
        document.setActivePieceTable(story);
        document.selection().setRange(story, anchor, anchor);
    }
    // The box is unlinked from its anchor and unregistered from the story last, after the
    // selection has left it.
    textBox->setAnchorRun(nullptr);
    story.removeTextBox(*textBox);
}

} // namespace velmo::model
