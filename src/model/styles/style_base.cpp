/*
 * Keeps the state that every style shares and records its changes in the document history.
 * Renaming and reparenting each run as a history item inside a batch. Index changes go through the
 * shared index-change step. The reparenting and index steps end in onStyleChanged, which resets
 * the document's formatting caches.
 */
#include "model/styles/style_base.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/fields/document_field_services.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/history/index_change_history_item.h"
#include "model/story/piece_table.h"

#include <cstdio>

namespace velmo::model {

namespace {

std::u16string newGuid(const DocumentModel& documentModel)
{
    // Joins two draws into 64 bits, with the first draw shifted into the upper 32.
    const auto draw64 = [&documentModel] {
        const uint64_t high = fieldRandomNumber(documentModel);
        return high << 32 | fieldRandomNumber(documentModel);
    };
    const uint64_t high = draw64();
    const uint64_t low = draw64();
    // The text is 38 characters (32 hex digits, four hyphens, two braces), so 40 leaves room for
    // the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>(high >> 16 & 0xFFFF), static_cast<unsigned>((high & 0x0FFF) | 0x4000),
                  static_cast<unsigned>((low >> 48 & 0x3FFF) | 0x8000), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

StyleBase::StyleBase(DocumentModel& documentModel, std::u16string name)
    : documentModel_(documentModel), styleName_(std::move(name))
{
}

const std::u16string& StyleBase::id() const
{
    if (id_.empty())
        id_ = newGuid(documentModel_);
    return id_;
}

void StyleBase::setStyleName(const std::u16string& name)
{
    // An equal name returns before any history item is made, so it adds no undo step.
    if (name == styleName_)
        return;
    const std::u16string oldName = styleName_;
    BatchUpdateScope batch(documentModel_);
    // Both lambdas capture copies of the names, so undo and redo do not depend on the caller's
    // string.
    documentModel_.history().execute(std::make_unique<FunctionalHistoryItem>(
        documentModel_.mainPieceTable(), [this, name] { styleName_ = name; }, [this, oldName] { styleName_ = oldName; }));
    batch.commit();
}

void StyleBase::setParent(StyleBase* parent)
{
    if (parent == parent_)
        return;
    if (parent && parent->styleType() != styleType())
        throw core::EditorException::invalidValue("a style of another kind", "Parent");
    // Walks up from the new parent, and meeting this style means a cycle. Example: B's parent is
    // A, and A gets parent B. The walk visits B, then A, which is this style.
    for (const StyleBase* ancestor = parent; ancestor; ancestor = ancestor->parent()) {
        if (ancestor != this)
            continue;
        if (documentModel_.isSetContentMode())
            return; // a file with a circular chain: keep what we have
        throw core::EditorException("Error: invalid parent style assignment caused circular reference");
    }
    StyleBase* const oldParent = parent_;
    BatchUpdateScope batch(documentModel_);
    // Both directions call onStyleChanged, so formatting is recomputed after undo as well as redo.
    documentModel_.history().execute(std::make_unique<FunctionalHistoryItem>(
        documentModel_.mainPieceTable(),
        [this, parent] {
            parent_ = parent;
            onStyleChanged();
        },
        [this, oldParent] {
            parent_ = oldParent;
            onStyleChanged();
        }));
    batch.commit();
}

void StyleBase::recordIndexChange(int32_t& index, int32_t oldIndex, int32_t newIndex)
{
    // The setter writes through the referenced member and resets the caches, so index must stay
    // valid as long as the history item does.
    model::recordIndexChange(documentModel_.mainPieceTable(), oldIndex, newIndex, [this, &index](int32_t value) {
        index = value;
        onStyleChanged();
    });
}

void StyleBase::onStyleChanged()
{
    documentModel_.resetFormattingCaches();
}

} // namespace velmo::model
