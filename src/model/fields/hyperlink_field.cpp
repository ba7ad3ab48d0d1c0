/*
 * Turns a hyperlink field's instructions into link data that the story keeps, and leaves the
 * visible result text alone. hyperlinkInfo reads the address from the first argument and reads the
 * anchor, target and tooltip from the \l, \t and \o switches. update records that info on the
 * story under the field's index and fills an empty result with display text. It then ends in
 * getCalculatedValue, whose value carries only the HyperlinkField option.
 */
#include "model/fields/hyperlink_field.h"

#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/hyperlinks/hyperlink_uri_helper.h"
#include "model/story/piece_table.h"

namespace velmo::model {

bool HyperlinkField::isSwitchWithArgument(std::u16string_view key) const noexcept
{
    return key == u"\\l" || key == u"\\o" || key == u"\\t";
}

UpdateFieldOperationTypes HyperlinkField::allowedUpdateTypes(const std::optional<FieldUpdateOnLoadOptions>&) const
{
    return UpdateFieldOperationTypes::all();
}

HyperlinkInfo HyperlinkField::hyperlinkInfo() const
{
    const InstructionCollection& code = instructions();
    HyperlinkInfo info;
    info.navigateUri = HyperlinkUriHelper::convertFromHyperlinkUri(code.argumentText(0));
    info.anchor = code.stringValue(u"\\l").value_or(u"");
    info.target = code.stringValue(u"\\t").value_or(u"");
    info.toolTip = code.stringValue(u"\\o").value_or(u"");
    return info;
}

CalculatedFieldValue HyperlinkField::update(const FieldCalculationContext& context)
{
    CalculatedFieldValue value;
    // When the document does not allow the hyperlink capability, the old result is kept and the
    // story's link record is left untouched.
    if (!isCapabilityAllowed(context.documentModel().capabilities().hyperlinks)) {
        value.addOptions(FieldResultOptions::KeepOldResult);
        return value;
    }
    PieceTable& story = context.pieceTable;
    Field& field = context.field;
    const HyperlinkInfo info = hyperlinkInfo();
    // A record is inserted the first time; after that it is replaced only when it differs, so an
    // unchanged field makes no edit to the story.
    if (!story.isHyperlinkField(field.index()))
        story.insertHyperlinkInfo(field.index(), info);
    else if (story.hyperlinkInfo(field.index()) != info)
        story.replaceHyperlinkInfo(field.index(), info);
    // Only an empty result gets text. The address is preferred and the anchor is used only when
    // the address is empty; with neither, nothing is inserted.
    if (field.resultLength() == 0) {
        const std::u16string& text = info.navigateUri.empty() ? info.anchor : info.navigateUri;
        if (!text.empty())
            story.insertText(field.resultStartLogPosition(), text);
    }
    return getCalculatedValue(context);
}

CalculatedFieldValue HyperlinkField::getCalculatedValue(const FieldCalculationContext&)
{
    // The result text stays as it is: the link is the record, not the text.
    CalculatedFieldValue value;
    value.addOptions(FieldResultOptions::HyperlinkField);
    return value;
}

} // namespace velmo::model
