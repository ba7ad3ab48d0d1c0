/*
 * Builds the document's formatting caches so that fixed indices hold known items. Each cache
 * starts with one seed item; the constructor then adds the endnote default and the all-set
 * character and paragraph defaults, and asserts they received the indices the header names. Other
 * code can then use kEmptyPropertiesIndex, kDefaultPropertiesIndex and kEndNoteDefaultIndex
 * without looking them up.
 */
#include "model/formatting/document_cache.h"

#include <cassert>

namespace velmo::model {

DocumentCache::DocumentCache()
    : characterFormattingCache_(CharacterFormattingBase(CharacterFormattingInfo::documentDefault(), 0)),
      mergedCharacterFormattingInfoCache_(CharacterFormattingInfo::documentDefault()),
      paragraphFormattingCache_(ParagraphFormattingBase(ParagraphFormattingInfo::documentDefault(), 0)),
      mergedParagraphFormattingInfoCache_(ParagraphFormattingInfo::documentDefault()),
      tabFormattingInfoCache_(TabFormattingInfo{}), marginsCache_(MarginsInfo::documentDefault()), columnsCache_(ColumnsInfo::documentDefault()), pageCache_(PageInfo{}),
      generalSectionCache_(GeneralSectionInfo{}), pageNumberingCache_(PageNumberingInfo{}), lineNumberingCache_(LineNumberingInfo{}),
      footNoteCache_(FootNoteInfo::footNoteDefault())
{
    // The footnote default was seeded as item 0, so the assert below expects the endnote default
    // at kEndNoteDefaultIndex (1).
    [[maybe_unused]] const int32_t endNotes = footNoteCache_.add(FootNoteInfo::endNoteDefault());
    // Each cache held only its empty item, so the defaults land at kDefaultPropertiesIndex.
    [[maybe_unused]] const int32_t characterDefaults = characterFormattingCache_.add(
        CharacterFormattingBase(CharacterFormattingInfo::documentDefault(), kCharacterPropertiesMaskAll));
    // Same values as the seed item but with every mask bit set, so the two compare unequal and do
    // not collapse into one index.
    [[maybe_unused]] const int32_t paragraphDefaults = paragraphFormattingCache_.add(
        ParagraphFormattingBase(ParagraphFormattingInfo::documentDefault(), kParagraphPropertiesMaskAll));
    assert(characterDefaults == kDefaultPropertiesIndex && paragraphDefaults == kDefaultPropertiesIndex &&
           endNotes == kEndNoteDefaultIndex);
}

} // namespace velmo::model
