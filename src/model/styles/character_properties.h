/*
 * Binds character formatting to the generic undoable, index-based property object. The traits tell
 * UndoableIndexBasedObject which cache holds the formatting and how a container's index is read,
 * set at creation, recorded for undo and reported. CharacterProperties then turns each typed
 * setter into one change whose actions come from that property's table row.
 */
#pragma once

#include "model/formatting/character_formatting_info.h"
#include "model/formatting/character_property_table.h"
#include "model/formatting/merged_character_properties.h"
#include "model/styles/properties_container.h"
#include "model/styles/undoable_index_based_object.h"

#include <string>

namespace velmo::model {

/// What each character property change needs redone.
[[nodiscard]] DocumentModelChangeActions characterChangeActions(UsedCharacterFormattingOption option) noexcept;

struct CharacterPropertiesTraits {
    using Formatting = CharacterFormattingBase;
    using Info = CharacterFormattingInfo;
    using Mask = CharacterPropertiesMask;
    using Container = ICharacterPropertiesContainer;
    static constexpr Mask kMaskAll = kCharacterPropertiesMaskAll;
    // Used when one change may touch many properties, as when style copying sets every differing
    // property at once.
    static constexpr DocumentModelChangeActions kAllChangeActions =
        DocumentModelChangeActions::Redraw | DocumentModelChangeActions::ResetPrimaryLayout |
        DocumentModelChangeActions::ResetSecondaryLayout | DocumentModelChangeActions::ResetSelectionLayout |
        DocumentModelChangeActions::ResetCaretInputPositionFormatting | DocumentModelChangeActions::ValidateSelectionInterval;

    // Allowed as far as isCapabilityAllowed accepts the document's character formatting
    // capability.
    static bool isAllowed(const DocumentCapabilitiesOptions& capabilities)
    {
        return isCapabilityAllowed(capabilities.characterFormatting);
    }
    static int32_t index(const Container& container) { return container.characterPropertiesIndex(); }
    static PieceTable& pieceTable(const Container& container) { return container.pieceTable(); }
    static UniqueItemsCache<Formatting>& cache(DocumentCache& caches) { return caches.characterFormattingCache(); }
    // Puts the index in place without a history record; the style code uses it while a style is
    // built, before the style is added.
    static void setIndexInitial(Container& container, int32_t index) { container.setCharacterPropertiesIndexInitial(index); }
    static void recordIndexChange(Container& container, int32_t oldIndex, int32_t newIndex, DocumentModelChangeActions actions)
    {
        container.recordCharacterPropertiesIndexChange(oldIndex, newIndex, actions);
    }
    // Tells the container which actions a change needs; CharacterStyle ignores them and reports a
    // style change.
    static void notify(Container& container, DocumentModelChangeActions actions) { container.notifyCharacterPropertiesChanged(actions); }
    // The merge starts from target and takes in source; the result replaces target as a new
    // formatting built from the merged info and mask.
    static void merge(Formatting& target, const Formatting& source)
    {
        MergedCharacterProperties merged(target);
        merged.merge(source);
        target = Formatting(merged.info(), merged.mask());
    }
};

/// The undoable character formatting of a run or style: one setter per property.
class CharacterProperties : public UndoableIndexBasedObject<CharacterPropertiesTraits> {
public:
    using UndoableIndexBasedObject::UndoableIndexBasedObject;

    [[nodiscard]] bool uses(UsedCharacterFormattingOption option) const { return formatting().uses(option); }

    /// Sets the property of `Option` as one undoable change with the property's change actions.
    template <UsedCharacterFormattingOption Option, typename Value>
    void set(const Value& value)
    {
        // Each property's actions come from its own row of CharacterPropertyTable, looked up by
        // Option.
        change([&value](CharacterFormattingBase& formatting) { formatting.set<Option>(value); },
               propertyRow<Option>(CharacterPropertyTable::kRows).changeActions);
    }

    // Each setter is one undoable change, so setting two properties makes two changes, each with
    // its own actions.
    void setFontName(const std::u16string& value) { set<O::UseFontName>(value); }
    void setDoubleFontSize(int32_t value) { set<O::UseDoubleFontSize>(value); }
    void setFontBold(bool value) { set<O::UseFontBold>(value); }
    void setFontItalic(bool value) { set<O::UseFontItalic>(value); }
    void setFontUnderlineType(UnderlineType value) { set<O::UseFontUnderlineType>(value); }
    void setFontStrikeoutType(StrikeoutType value) { set<O::UseFontStrikeoutType>(value); }
    void setAllCaps(bool value) { set<O::UseAllCaps>(value); }
    void setForeColor(AlphaColor value) { set<O::UseForeColor>(value); }
    void setBackColor(AlphaColor value) { set<O::UseBackColor>(value); }
    void setUnderlineColor(AlphaColor value) { set<O::UseUnderlineColor>(value); }
    void setStrikeoutColor(AlphaColor value) { set<O::UseStrikeoutColor>(value); }
    void setUnderlineWordsOnly(bool value) { set<O::UseUnderlineWordsOnly>(value); }
    void setStrikeoutWordsOnly(bool value) { set<O::UseStrikeoutWordsOnly>(value); }
    void setScript(CharacterFormattingScript value) { set<O::UseScript>(value); }
    void setHidden(bool value) { set<O::UseHidden>(value); }
    void setNoProof(bool value) { set<O::UseNoProof>(value); }

private:
    using O = UsedCharacterFormattingOption;
};

} // namespace velmo::model
