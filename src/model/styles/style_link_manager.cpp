/*
 * Keeps the links between paragraph styles and character styles as two mirrored maps, one for each
 * direction, so either side finds its partner in one lookup. Creating and removing a link are
 * history items whose steps call addLinkCore and removeLinkCore, which each update both maps
 * together. Each public change runs inside a batch on the paragraph style's document.
 */
#include "model/styles/style_link_manager.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/styles/character_style.h"
#include "model/styles/paragraph_style.h"
#include "model/styles/undoable_index_based_object.h"

namespace velmo::model {

void StyleLinkManager::createLink(ParagraphStyle& paragraphStyle, CharacterStyle& characterStyle)
{
    // An existing link on either side makes the call return without an error, so createLink never
    // adds a second link for a style.
    if (linkedCharacterStyle(paragraphStyle) || linkedParagraphStyle(characterStyle))
        return;
    if (paragraphStyle.deleted() || characterStyle.deleted())
        throw core::EditorException("Error: cannot link deleted style");
    DocumentModel& document = paragraphStyle.documentModel();
    BatchUpdateScope batch(document);
    // The character style takes the paragraph style's character formatting.
    const int32_t characterIndex = paragraphStyle.characterPropertiesIndex();
    // The copy of the index is its own history step with no change actions, made before the link
    // step. Equal indices skip it.
    if (characterStyle.characterPropertiesIndex() != characterIndex)
        characterStyle.recordCharacterPropertiesIndexChange(characterStyle.characterPropertiesIndex(), characterIndex,
                                                            DocumentModelChangeActions::None);
    // The lambdas hold the styles by reference, so undo and redo reach the same style objects.
    document.history().execute(std::make_unique<FunctionalHistoryItem>(
        document.mainPieceTable(), [this, &paragraphStyle, &characterStyle] { addLinkCore(paragraphStyle, characterStyle); },
        [this, &paragraphStyle, &characterStyle] { removeLinkCore(paragraphStyle, characterStyle); }));
    batch.commit();
}

void StyleLinkManager::deleteLink(ParagraphStyle& paragraphStyle)
{
    CharacterStyle* characterStyle = linkedCharacterStyle(paragraphStyle);
    if (!characterStyle)
        throw core::EditorException::invalidValue(core::utf16ToUtf8(paragraphStyle.styleName()), "ParagraphStyle");
    DocumentModel& document = paragraphStyle.documentModel();
    BatchUpdateScope batch(document);
    // Here the do step removes the link and the undo step restores it, the reverse of createLink's
    // item. The character style pointer is captured by value.
    document.history().execute(std::make_unique<FunctionalHistoryItem>(
        document.mainPieceTable(), [this, &paragraphStyle, characterStyle] { removeLinkCore(paragraphStyle, *characterStyle); },
        [this, &paragraphStyle, characterStyle] { addLinkCore(paragraphStyle, *characterStyle); }));
    batch.commit();
}

void StyleLinkManager::deleteLink(CharacterStyle& characterStyle)
{
    ParagraphStyle* paragraphStyle = linkedParagraphStyle(characterStyle);
    if (!paragraphStyle)
        throw core::EditorException::invalidValue(core::utf16ToUtf8(characterStyle.styleName()), "CharacterStyle");
    // The character side only finds its paired paragraph style and removes the link through it, so
    // both overloads record the same history step.
    deleteLink(*paragraphStyle);
}

CharacterStyle* StyleLinkManager::linkedCharacterStyle(const ParagraphStyle& paragraphStyle) const noexcept
{
    const auto found = characterByParagraph_.find(&paragraphStyle);
    return found == characterByParagraph_.end() ? nullptr : found->second;
}

ParagraphStyle* StyleLinkManager::linkedParagraphStyle(const CharacterStyle& characterStyle) const noexcept
{
    const auto found = paragraphByCharacter_.find(&characterStyle);
    return found == paragraphByCharacter_.end() ? nullptr : found->second;
}

void StyleLinkManager::clear() noexcept
{
    characterByParagraph_.clear();
    paragraphByCharacter_.clear();
}

void StyleLinkManager::addLinkCore(ParagraphStyle& paragraphStyle, CharacterStyle& characterStyle)
{
    // Assignment overwrites any earlier partner in each map.
    characterByParagraph_[&paragraphStyle] = &characterStyle;
    paragraphByCharacter_[&characterStyle] = &paragraphStyle;
}

void StyleLinkManager::removeLinkCore(ParagraphStyle& paragraphStyle, CharacterStyle& characterStyle)
{
    characterByParagraph_.erase(&paragraphStyle);
    paragraphByCharacter_.erase(&characterStyle);
}

} // namespace velmo::model
