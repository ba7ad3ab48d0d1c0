// Hyperlinks of a story: the records of its HYPERLINK fields, and the links made, changed and
// taken away with their code, text and style.
#include "model/story/piece_table.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/fields/field_history_items.h"
#include "model/formatting/merged_character_properties.h"
#include "model/history/document_history.h"
#include "model/hyperlinks/hyperlink_info_collection.h"
#include "model/hyperlinks/hyperlink_info_history_items.h"
#include "model/hyperlinks/hyperlink_instruction_builder.h"
#include "model/story/runs.h"
#include "model/styles/character_properties.h"
#include "model/styles/character_style.h"

#include <optional>

namespace velmo::model {

namespace {

// The character style is looked up by this exact name, and a document without it gets no hyperlink
// styling.
constexpr std::u16string_view kHyperlinkStyleName = u"Hyperlink";

/// What a character style and its parents set, the style's own values first.
CharacterFormattingBase styleChainProperties(const DocumentModel& documentModel, int32_t styleIndex)
{
    const auto& cache = documentModel.cache().characterFormattingCache();
    const auto& styles = documentModel.styles().characterStyles();
    // Starts from the empty-properties entry, so an invalid style index yields a result with
    // nothing set.
    MergedCharacterProperties merged(cache[DocumentCache::kEmptyPropertiesIndex]);
    if (styles.isIndexValid(styleIndex)) {
        // Walks from the style up through its parents, so each nearer style is merged before its
        // ancestors.
        for (const CharacterStyle* style = &styles[styleIndex]; style; style = style->parentStyle())
            merged.merge(cache[style->characterPropertiesIndex()]);
    }
    return CharacterFormattingBase(merged.info(), merged.mask());
}

/// The document's "Hyperlink" character style and the properties it sets; none without that style.
struct HyperlinkStyleLook {
    int32_t styleIndex;
    // Only the mask of what the Hyperlink style sets itself, read from its own cache entry without
    // its parents.
    CharacterPropertiesMask properties;
};

std::optional<HyperlinkStyleLook> hyperlinkStyleLook(const DocumentModel& documentModel)
{
    const auto& styles = documentModel.styles().characterStyles();
    const int32_t index = styles.styleIndexByName(kHyperlinkStyleName);
    if (index < 0)
        return std::nullopt;
    return HyperlinkStyleLook{index, documentModel.cache().characterFormattingCache()[styles[index].characterPropertiesIndex()].mask()};
}

void setRunProperties(TextRunBase& run, const CharacterFormattingBase& properties)
{
    // Replaces the run's whole formatting with the given properties, using every change action.
    CharacterProperties(run).change([&](CharacterFormattingBase& formatting) { formatting = properties; },
                                    CharacterPropertiesTraits::kAllChangeActions);
}

} // namespace

bool PieceTable::isHyperlinkField(int32_t fieldIndex) const noexcept
{
    return hyperlinkInfos_->isHyperlink(fieldIndex);
}

const HyperlinkInfo& PieceTable::hyperlinkInfo(int32_t fieldIndex) const noexcept
{
    // A field without a record gets this shared default record instead of a null.
    static const HyperlinkInfo kNone;
    const HyperlinkInfo* info = hyperlinkInfos_->find(fieldIndex);
    return info ? *info : kNone;
}

const HyperlinkInfo& PieceTable::insertHyperlinkInfo(int32_t fieldIndex, const HyperlinkInfo& info)
{
    BatchUpdateScope batch(*documentModel_);
    documentModel_->history().execute(std::make_unique<InsertHyperlinkInfoHistoryItem>(*this, fieldIndex, info));
    batch.commit();
    // The record is returned as read back from the collection after the undoable insert.
    return hyperlinkInfo(fieldIndex);
}

void PieceTable::replaceHyperlinkInfo(int32_t fieldIndex, const HyperlinkInfo& info)
{
    BatchUpdateScope batch(*documentModel_);
    documentModel_->history().execute(std::make_unique<ReplaceHyperlinkInfoHistoryItem>(*this, fieldIndex, info));
    batch.commit();
}

void PieceTable::removeHyperlinkInfo(int32_t fieldIndex)
{
    BatchUpdateScope batch(*documentModel_);
    documentModel_->history().execute(std::make_unique<DeleteHyperlinkInfoHistoryItem>(*this, fieldIndex));
    batch.commit();
}

// Inserts the instruction text at position, which pushes the length characters that were there to
// just after it, and then makes those characters the field's result. Example: position 10, length
// 4 and a 20-character code put the code at 10..29, with the old text at 30..33 becoming the
// result.
Field& PieceTable::createHyperlink(DocumentLogPosition position, int32_t length, bool forceVisible, const HyperlinkInfo& info)
{
    validateInsertPosition(position);
    if (length < 0 || position + length > documentEndLogPosition())
        throw core::EditorException::invalidValue(length, "length");
    const std::u16string code = HyperlinkInstructionBuilder(info).fieldInstruction();
    BatchUpdateScope batch(*documentModel_);
    documentModel_->resetMerging();
    insertText(position, code);
    // Creating the field at the same position makes the text just inserted its code span.
    Field& field = createField(position, static_cast<int32_t>(code.size()), length);
    insertHyperlinkInfo(field.index(), info);
    if (forceVisible && length == 0) {
        // The target URI is preferred and the anchor is the fallback. When both are empty, no text
        // is inserted and the result stays empty.
        const std::u16string& text = info.navigateUri.empty() ? info.anchor : info.navigateUri;
        if (!text.empty())
            insertText(field.resultStartLogPosition(), text);
    }
    if (field.resultLength() > 0) {
        const RunInfo result = runsInfo(field.result().start, field.result().end - 1);
        applyHyperlinkStyle(&result, true);
    }
    // Switches the new field to result view through the undoable toggle.
    if (field.isCodeView())
        toggleFieldCodes(field);
    batch.commit();
    return field;
}

void PieceTable::deleteHyperlink(Field& field)
{
    if (&field.pieceTable() != this || field.index() < 0 || !isHyperlinkField(field.index()))
        throw core::EditorException::invalidValue("a field that is no hyperlink", "AField");
    BatchUpdateScope batch(*documentModel_);
    if (field.resultLength() > 0) {
        // Before the field goes, the result runs swap the Hyperlink style for the look of the
        // field's start mark run.
        const CharacterFormattingInfo codeLook = mergedCharacterFormatting(field.firstRunIndex());
        replaceHyperlinkStyle(runsInfo(field.result().start, field.result().end - 1), codeLook);
    }
    // The field (and its record) goes first: then its marks are plain characters to delete.
    const DocumentLogPosition start = field.startLogPosition();
    // The span from the start mark to the result start covers the start mark, the code and the
    // code end mark. Example: start 10 with a 20-character code gives a result start of 32 and a
    // codeLength of 22.
    const int32_t codeLength = field.resultStartLogPosition() - start;
    // All three positions are read here, before the field and its marks are removed.
    const DocumentLogPosition resultEnd = field.resultEndLogPosition();
    removeFieldsLosingMarks(*this, field.lastRunIndex(), field.lastRunIndex());
    // The result end mark is deleted before the code, because deleting the code first would shift
    // resultEnd by codeLength while start would stay valid either way.
    deleteContent(resultEnd, 1);
    deleteContent(start, codeLength);
    batch.commit();
}

// Inserts or replaces the record, then rebuilds the instruction from the stored record. The new
// instruction replaces the text between the start mark and the code end mark. Example: start 10
// and a result start of 32 give codeStart 11 and a length of 20.
void PieceTable::modifyHyperlinkCode(Field& field, const HyperlinkInfo& info)
{
    if (&field.pieceTable() != this || field.index() < 0)
        throw core::EditorException::invalidValue("a field of another story", "field");
    BatchUpdateScope batch(*documentModel_);
    if (isHyperlinkField(field.index()))
        replaceHyperlinkInfo(field.index(), info);
    else
        insertHyperlinkInfo(field.index(), info);
    const std::u16string code = HyperlinkInstructionBuilder(hyperlinkInfo(field.index())).fieldInstruction();
    const DocumentLogPosition codeStart = field.startLogPosition() + 1;
    replaceText(codeStart, (field.resultStartLogPosition() - 1) - codeStart, code);
    batch.commit();
}

void PieceTable::modifyHyperlinkResult(Field& field, std::u16string_view text)
{
    if (&field.pieceTable() != this || field.index() < 0)
        throw core::EditorException::invalidValue("a field of another story", "field");
    BatchUpdateScope batch(*documentModel_);
    // Unlike deleteHyperlink, this does not check that the field is a hyperlink.
    replaceText(field.resultStartLogPosition(), field.resultLength(), text);
    // An empty new text leaves no runs to style.
    if (field.resultLength() > 0) {
        const RunInfo result = runsInfo(field.result().start, field.result().end - 1);
        applyHyperlinkStyle(&result, true);
    }
    batch.commit();
}

// For each run not already in the Hyperlink style, the old style chain's values are folded into
// the run's own properties, and the run is then switched to that style. Example: own italic and a
// style giving bold keep both. With applyDefaultHyperlinkStyle, whatever the Hyperlink style sets,
// such as color, is dropped from both so that the link look shows.
void PieceTable::applyHyperlinkStyle(const RunInfo* runInfo, bool applyDefaultHyperlinkStyle)
{
    if (!runInfo)
        throw core::EditorException::invalidValue("nil", "runInfo");
    const RunIndex first = runInfo->normalizedStart.runIndex;
    const RunIndex last = runInfo->normalizedEnd.runIndex;
    if (runInfo->end.logPosition < runInfo->start.logPosition || last < first || first.value() < 0 || last.value() >= runCount())
        throw core::EditorException::invalidValue("a reversed range", "runInfo");
    const std::optional<HyperlinkStyleLook> look = hyperlinkStyleLook(*documentModel_);
    // A document without a Hyperlink style makes this a no-op once the range is checked.
    if (!look)
        return;
    const auto [hyperlinkStyle, linkLook] = *look;
    const auto& cache = documentModel_->cache().characterFormattingCache();
    BatchUpdateScope batch(*documentModel_);
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        TextRunBase& target = run(runIndex);
        if (target.characterStyleIndex() == hyperlinkStyle)
            continue;
        // What the old style gave becomes the run's own, so that only the link look changes.
        CharacterFormattingBase oldStyle = styleChainProperties(*documentModel_, target.characterStyleIndex());
        CharacterFormattingBase own = cache[target.characterPropertiesIndex()];
        if (applyDefaultHyperlinkStyle) {
            // resetUse clears from the mask the properties that the Hyperlink style sets.
            oldStyle.resetUse(linkLook);
            own.resetUse(linkLook);
        }
        // The run's own values are merged first, so they win over values that came from the old
        // style.
        MergedCharacterProperties merged(own);
        merged.merge(oldStyle);
        setRunProperties(target, CharacterFormattingBase(merged.info(), merged.mask()));
        setCharacterStyleIndex(runIndex, hyperlinkStyle);
    }
    batch.commit();
}

// Reverses applyHyperlinkStyle for the runs in the Hyperlink style: the properties that style sets
// are filled from source, and the runs get style index 0. Other runs are left as they are.
void PieceTable::replaceHyperlinkStyle(const RunInfo& runInfo, const CharacterFormattingInfo& source)
{
    const std::optional<HyperlinkStyleLook> look = hyperlinkStyleLook(*documentModel_);
    if (!look)
        return;
    const auto [hyperlinkStyle, linkLook] = *look;
    const auto& cache = documentModel_->cache().characterFormattingCache();
    BatchUpdateScope batch(*documentModel_);
    for (RunIndex runIndex = runInfo.normalizedStart.runIndex; runIndex <= runInfo.normalizedEnd.runIndex; ++runIndex) {
        TextRunBase& target = run(runIndex);
        if (target.characterStyleIndex() != hyperlinkStyle)
            continue;
        CharacterFormattingBase own = cache[target.characterPropertiesIndex()];
        MergedCharacterProperties merged(own);
        merged.merge(CharacterFormattingBase(source, kCharacterPropertiesMaskAll));
        // Only the properties in the Hyperlink style's mask are taken from the merge, where the
        // run's own values come before source values and source, with its full mask, fills the
        // rest.
        own.setProperties(merged.info(), linkLook);
        setRunProperties(target, own);
        setCharacterStyleIndex(runIndex, 0);
    }
    // After the style changes, neighbouring runs may now match and can be joined.
    tryToJoinRuns(runInfo);
    batch.commit();
}

} // namespace velmo::model
