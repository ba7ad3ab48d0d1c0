/*
 * Owns one unique-item cache per kind of formatting record, so runs, paragraphs, sections, tables
 * and pictures hold small integer indices instead of their own copies. Character and paragraph
 * formatting each have two caches: layer records that pair values with a mask of the properties
 * they set, and merged records of effective values. The constructor seeds each cache so that fixed
 * indices name known items. Copying is deleted, so each document has one set of caches that its
 * indices refer to.
 */
#pragma once

#include "model/formatting/character_formatting_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/unique_items_cache.h"
#include "model/pictures/picture_formatting_caches.h"
#include "model/sections/section_properties.h"
#include "model/tables/table_properties_info.h"

namespace velmo::model {

/// The document's shared formatting values. Runs, paragraphs and styles store indices into these.
class DocumentCache {
public:
    /// Index of the item that sets nothing (a new run's formatting).
    static constexpr int32_t kEmptyPropertiesIndex = 0;
    /// Index of the item that sets everything to the document defaults.
    static constexpr int32_t kDefaultPropertiesIndex = 1;

    // Puts the empty item at index 0 and the all-defaults item at index 1 of the character and
    // paragraph caches, the defaults at index 0 of the section caches, and the endnote default at
    // index 1 of the footnote cache.
    DocumentCache();
    // Copy and assignment are deleted, so the caches have one owner and are reached by reference
    // through the accessors below.
    DocumentCache(const DocumentCache&) = delete;
    DocumentCache& operator=(const DocumentCache&) = delete;

    // Layer records: each item pairs values with the mask of properties it sets. Index 0 sets
    // nothing; index 1 sets every property to the document default.
    [[nodiscard]] UniqueItemsCache<CharacterFormattingBase>& characterFormattingCache() noexcept { return characterFormattingCache_; }
    [[nodiscard]] const UniqueItemsCache<CharacterFormattingBase>& characterFormattingCache() const noexcept
    {
        return characterFormattingCache_;
    }
    /// Effective run formatting, so that layout compares two runs' looks by index.
    [[nodiscard]] UniqueItemsCache<CharacterFormattingInfo>& mergedCharacterFormattingInfoCache() noexcept
    {
        return mergedCharacterFormattingInfoCache_;
    }

    // Paragraph layer records, indexed like the character ones: 0 sets nothing, 1 sets every
    // property to its default.
    [[nodiscard]] UniqueItemsCache<ParagraphFormattingBase>& paragraphFormattingCache() noexcept { return paragraphFormattingCache_; }
    [[nodiscard]] const UniqueItemsCache<ParagraphFormattingBase>& paragraphFormattingCache() const noexcept
    {
        return paragraphFormattingCache_;
    }
    // Effective paragraph values; seeded with the document default, so its first item is the fully
    // resolved default paragraph.
    [[nodiscard]] UniqueItemsCache<ParagraphFormattingInfo>& mergedParagraphFormattingInfoCache() noexcept
    {
        return mergedParagraphFormattingInfoCache_;
    }

    /// Tab stop lists; item 0 is the empty list.
    [[nodiscard]] UniqueItemsCache<TabFormattingInfo>& tabFormattingInfoCache() noexcept { return tabFormattingInfoCache_; }
    [[nodiscard]] const UniqueItemsCache<TabFormattingInfo>& tabFormattingInfoCache() const noexcept { return tabFormattingInfoCache_; }

    // Section page setup; item 0 of each is the default (of the footnote cache: footnotes, item 1 endnotes).
    [[nodiscard]] UniqueItemsCache<MarginsInfo>& marginsCache() noexcept { return marginsCache_; }
    [[nodiscard]] UniqueItemsCache<ColumnsInfo>& columnsCache() noexcept { return columnsCache_; }
    [[nodiscard]] UniqueItemsCache<PageInfo>& pageCache() noexcept { return pageCache_; }
    [[nodiscard]] UniqueItemsCache<GeneralSectionInfo>& generalSectionCache() noexcept { return generalSectionCache_; }
    [[nodiscard]] UniqueItemsCache<PageNumberingInfo>& pageNumberingCache() noexcept { return pageNumberingCache_; }
    [[nodiscard]] UniqueItemsCache<LineNumberingInfo>& lineNumberingCache() noexcept { return lineNumberingCache_; }
    [[nodiscard]] UniqueItemsCache<FootNoteInfo>& footNoteCache() noexcept { return footNoteCache_; }
    // The endnote default, added by the constructor after the footnote default seeded at 0.
    static constexpr int32_t kEndNoteDefaultIndex = 1;
    /// Table, row and cell records; item 0 sets nothing.
    [[nodiscard]] UniqueItemsCache<TablePropertiesInfo>& tablePropertiesCache() noexcept { return tablePropertiesCache_; }
    [[nodiscard]] const UniqueItemsCache<TablePropertiesInfo>& tablePropertiesCache() const noexcept { return tablePropertiesCache_; }
    [[nodiscard]] UniqueItemsCache<TableRowPropertiesInfo>& tableRowPropertiesCache() noexcept { return tableRowPropertiesCache_; }
    [[nodiscard]] const UniqueItemsCache<TableRowPropertiesInfo>& tableRowPropertiesCache() const noexcept
    {
        return tableRowPropertiesCache_;
    }
    [[nodiscard]] UniqueItemsCache<TableCellPropertiesInfo>& tableCellPropertiesCache() noexcept { return tableCellPropertiesCache_; }
    [[nodiscard]] const UniqueItemsCache<TableCellPropertiesInfo>& tableCellPropertiesCache() const noexcept
    {
        return tableCellPropertiesCache_;
    }

    /// Pictures, floating objects, shapes, text boxes and paragraph frames.
    [[nodiscard]] PictureFormattingCaches& pictureCaches() noexcept { return pictureCaches_; }
    [[nodiscard]] const PictureFormattingCaches& pictureCaches() const noexcept { return pictureCaches_; }

private:
    UniqueItemsCache<CharacterFormattingBase> characterFormattingCache_;
    UniqueItemsCache<CharacterFormattingInfo> mergedCharacterFormattingInfoCache_;
    UniqueItemsCache<ParagraphFormattingBase> paragraphFormattingCache_;
    UniqueItemsCache<ParagraphFormattingInfo> mergedParagraphFormattingInfoCache_;
    UniqueItemsCache<TabFormattingInfo> tabFormattingInfoCache_;
    UniqueItemsCache<MarginsInfo> marginsCache_;
    UniqueItemsCache<ColumnsInfo> columnsCache_;
    UniqueItemsCache<PageInfo> pageCache_;
    UniqueItemsCache<GeneralSectionInfo> generalSectionCache_;
    UniqueItemsCache<PageNumberingInfo> pageNumberingCache_;
    UniqueItemsCache<LineNumberingInfo> lineNumberingCache_;
    // Seeded with the footnote default; the constructor adds the endnote default next.
    UniqueItemsCache<FootNoteInfo> footNoteCache_;
    // Seeded here rather than in the constructor's list, each with a default-constructed record as
    // item 0.
    UniqueItemsCache<TablePropertiesInfo> tablePropertiesCache_{TablePropertiesInfo{}};
    UniqueItemsCache<TableRowPropertiesInfo> tableRowPropertiesCache_{TableRowPropertiesInfo{}};
    UniqueItemsCache<TableCellPropertiesInfo> tableCellPropertiesCache_{TableCellPropertiesInfo{}};
    // Default-constructed; the constructor adds nothing to it.
    PictureFormattingCaches pictureCaches_;
};

} // namespace velmo::model
