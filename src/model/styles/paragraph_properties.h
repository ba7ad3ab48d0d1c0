#pragma once

#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/paragraph_property_table.h"
#include "model/styles/properties_container.h"
#include "model/styles/undoable_index_based_object.h"

namespace velmo::model {

struct ParagraphPropertiesTraits {
    using Formatting = ParagraphFormattingBase;
    using Info = ParagraphFormattingInfo;
    using Mask = ParagraphPropertiesMask;
    using Container = IParagraphPropertiesContainer;
    static constexpr Mask kMaskAll = kParagraphPropertiesMaskAll;
    static constexpr DocumentModelChangeActions kAllChangeActions =
        DocumentModelChangeActions::Redraw | DocumentModelChangeActions::ResetPrimaryLayout |
        DocumentModelChangeActions::ResetAllPrimaryLayout | DocumentModelChangeActions::ResetSecondaryLayout |
        DocumentModelChangeActions::ResetSelectionLayout | DocumentModelChangeActions::ResetRuler |
        DocumentModelChangeActions::ForceResetHorizontalRuler;

    static bool isAllowed(const DocumentCapabilitiesOptions& capabilities)
    {
        return isCapabilityAllowed(capabilities.paragraphFormatting);
    }
    static int32_t index(const Container& container) { return container.paragraphPropertiesIndex(); }
    static PieceTable& pieceTable(const Container& container) { return container.pieceTable(); }
    static UniqueItemsCache<Formatting>& cache(DocumentCache& caches) { return caches.paragraphFormattingCache(); }
    static void setIndexInitial(Container& container, int32_t index) { container.setParagraphPropertiesIndexInitial(index); }
    static void recordIndexChange(Container& container, int32_t oldIndex, int32_t newIndex, DocumentModelChangeActions actions)
    {
        container.recordParagraphPropertiesIndexChange(oldIndex, newIndex, actions);
    }
    static void notify(Container& container, DocumentModelChangeActions actions) { container.notifyParagraphPropertiesChanged(actions); }
    static void merge(Formatting& target, const Formatting& source)
    {
        MergedParagraphProperties merged(target);
        merged.merge(source);
        target = Formatting(merged.info(), merged.mask());
    }
};

/// The undoable paragraph formatting of a paragraph or style: one setter per property.
class ParagraphProperties : public UndoableIndexBasedObject<ParagraphPropertiesTraits> {
public:
    using UndoableIndexBasedObject::UndoableIndexBasedObject;

    [[nodiscard]] bool uses(UsedParagraphFormattingOption option) const { return formatting().uses(option); }

    /// Sets the one value of the property of `Option` as one undoable change with the property's
    /// change actions.
    template <UsedParagraphFormattingOption Option, typename Value>
    void set(const Value& value)
    {
        change([&value](ParagraphFormattingBase& formatting) { formatting.set<Option>(value); },
               propertyRow<Option>(ParagraphPropertyTable::kRows).changeActions);
    }

    void setAlignment(ParagraphAlignment value) { set<O::UseAlignment>(value); }
    void setLeftIndent(int32_t value) { set<O::UseLeftIndent>(value); }
    void setRightIndent(int32_t value) { set<O::UseRightIndent>(value); }
    void setSpacingBefore(int32_t value) { set<O::UseSpacingBefore>(value); }
    void setSpacingAfter(int32_t value) { set<O::UseSpacingAfter>(value); }
    // Line spacing and the first line's indent are a kind and an amount under one option each.
    void setLineSpacingType(ParagraphLineSpacing value) { setPart<O::UseLineSpacing, &Info::setLineSpacingType>(value); }
    void setLineSpacing(float value) { setPart<O::UseLineSpacing, &Info::setLineSpacing>(value); }
    void setFirstLineIndentType(ParagraphFirstLineIndent value) { setPart<O::UseFirstLineIndent, &Info::setFirstLineIndentType>(value); }
    void setFirstLineIndent(int32_t value) { setPart<O::UseFirstLineIndent, &Info::setFirstLineIndent>(value); }
    void setSuppressHyphenation(bool value) { set<O::UseSuppressHyphenation>(value); }
    void setSuppressLineNumbers(bool value) { set<O::UseSuppressLineNumbers>(value); }
    void setContextualSpacing(bool value) { set<O::UseContextualSpacing>(value); }
    void setPageBreakBefore(bool value) { set<O::UsePageBreakBefore>(value); }
    void setBeforeAutoSpacing(bool value) { set<O::UseBeforeAutoSpacing>(value); }
    void setAfterAutoSpacing(bool value) { set<O::UseAfterAutoSpacing>(value); }
    void setKeepWithNext(bool value) { set<O::UseKeepWithNext>(value); }
    void setKeepLinesTogether(bool value) { set<O::UseKeepLinesTogether>(value); }
    void setWidowOrphanControl(bool value) { set<O::UseWidowOrphanControl>(value); }
    void setOutlineLevel(int32_t value) { set<O::UseOutlineLevel>(value); }
    void setBackColor(AlphaColor value) { set<O::UseBackColor>(value); }
    void setLeftBorder(const BorderInfo& value) { set<O::UseLeftBorder>(value); }
    void setRightBorder(const BorderInfo& value) { set<O::UseRightBorder>(value); }
    void setTopBorder(const BorderInfo& value) { set<O::UseTopBorder>(value); }
    void setBottomBorder(const BorderInfo& value) { set<O::UseBottomBorder>(value); }

private:
    using O = UsedParagraphFormattingOption;
    using Info = ParagraphFormattingInfo;

    template <UsedParagraphFormattingOption Option, auto Setter, typename Value>
    void setPart(Value value)
    {
        change([value](ParagraphFormattingBase& formatting) { formatting.set(Option, [value](Info& info) { (info.*Setter)(value); }); },
               propertyRow<Option>(ParagraphPropertyTable::kRows).changeActions);
    }
};

} // namespace velmo::model
