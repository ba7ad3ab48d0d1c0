/*
 * Replaces a field's result with a newly calculated value as one undoable batch of the document.
 * execute asks the field calculator service for a value and hands it to replaceResult.
 * replaceResult records the old result's state, deletes the old result, inserts the value through
 * insertValue and formats it through formatNewResult, then moves the selection with
 * adjustSelection. In final mail merging the value takes the place of the whole field instead. Any
 * exception thrown while calculating or replacing leaves the batch uncommitted, so the field keeps
 * its old result.
 */
#include "model/fields/update_field_operation.h"

#include "model/copy/insert_content_command.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_collection.h"
#include "model/fields/field_scanner.h"
#include "model/pictures/inline_picture_run.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model/story/selection.h"
#include "model/styles/character_properties.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"

#include <algorithm>
#include <optional>

namespace velmo::model {

namespace {

/// Gives runs a character style and formatting of the same document.
class RunFormattingSetter final : public RunPropertyModifierBase {
public:
    // Both indexes refer to the caches of the document being edited; setRunFormatting builds one
    // of these for each stretch it formats.
    RunFormattingSetter(int32_t propertiesIndex, int32_t styleIndex) noexcept
        : propertiesIndex_(propertiesIndex), styleIndex_(styleIndex)
    {
    }
    // Each index is compared before it is set, so a run that already carries the wanted index is
    // left untouched.
    void modifyTextRun(PieceTable& pieceTable, RunIndex runIndex) const override
    {
        TextRunBase& run = pieceTable.run(runIndex);
        if (run.characterPropertiesIndex() != propertiesIndex_)
            CharacterProperties(run).setIndex(propertiesIndex_, CharacterPropertiesTraits::kAllChangeActions);
        if (run.characterStyleIndex() != styleIndex_)
            pieceTable.setCharacterStyleIndex(runIndex, styleIndex_);
    }
    void modifyInputPosition(InputPosition& position, DocumentModel&) const override
    {
        position.characterPropertiesIndex = propertiesIndex_;
        position.characterStyleIndex = styleIndex_;
    }

private:
    int32_t propertiesIndex_;
    int32_t styleIndex_;
};

/// The size of a result that is one inline picture.
std::optional<Size> singlePictureSize(const PieceTable& pieceTable, const Field& field)
{
    // Only a result of exactly one run that is an inline picture gives a size. A result of a
    // picture followed by text, or an empty result, gives nullopt.
    const FieldRunInterval result = field.result();
    if (result.end - result.start != 1 || pieceTable.run(result.start).kind() != RunKind::InlinePicture)
        return std::nullopt;
    return static_cast<const InlinePictureRun&>(pieceTable.run(result.start)).actualSize();
}

/// Switches the document's merge-use-first-paragraph-style option off for a scope.
class MergeUseFirstParagraphStyleOff {
public:
    // The current value is saved even when `active` is false, and the destructor always writes it
    // back, so an inactive scope changes nothing. Copying is deleted because a copy would restore
    // through the same reference a second time.
    MergeUseFirstParagraphStyleOff(DocumentModel& documentModel, bool active) noexcept
        : options_(documentModel.editingOptions()), saved_(options_.mergeUseFirstParagraphStyle)
    {
        if (active)
            options_.mergeUseFirstParagraphStyle = false;
    }
    ~MergeUseFirstParagraphStyleOff() { options_.mergeUseFirstParagraphStyle = saved_; }
    MergeUseFirstParagraphStyleOff(const MergeUseFirstParagraphStyleOff&) = delete;
    MergeUseFirstParagraphStyleOff& operator=(const MergeUseFirstParagraphStyleOff&) = delete;

private:
    EditingOptions& options_;
    bool saved_;
};

} // namespace

// A field with updates disabled returns an empty result before any batch is opened, so nothing
// changes.
UpdateFieldOperationResult UpdateFieldOperation::execute()
{
    if (field_.disableUpdate())
        return {};
    DocumentModel& documentModel = pieceTable_.documentModel();
    // The calculation is part of the step: some types change the document while they calculate
    // (a link record, the text of an empty link), and a failure takes that back too.
    BatchUpdateScope batch(documentModel);
    UpdateFieldOperationResult result;
    try {
        std::optional<CalculateFieldResult> calculated =
            documentModel.fieldCalculatorService().calculateField(pieceTable_, field_, mailMergeDataMode_, updateType_);
        // The value is applied only when the calculator returns one, lists this update type and
        // does not ask to keep the old result. Otherwise the result stays default, but the batch
        // is still committed, so changes made while calculating are kept.
        if (calculated && calculated->updateTypes.contains(updateType_) &&
            !calculated->value.hasOption(FieldResultOptions::KeepOldResult)) {
            CalculatedFieldValue& value = calculated->value;
            // For a hyperlink value the result text stays as it is. Only a field shown as codes is
            // switched, and the update is reported.
            if (value.hasOption(FieldResultOptions::HyperlinkField)) {
                if (field_.isCodeView())
                    pieceTable_.toggleFieldCodes(field_);
                result.result = UpdateFieldResult::FieldUpdated;
            } else {
                result = replaceResult(value);
            }
        }
    } catch (const std::exception&) {
        return {}; // the field keeps its result: leaving the scope cancels the batch
    }
    batch.commit();
    return result;
}

// Everything the new result needs from the old one is gathered before deleteContent runs: its
// start, its length, the size of a single-picture result and, under MergeFormat, the formatting of
// its runs and paragraphs.
UpdateFieldOperationResult UpdateFieldOperation::replaceResult(CalculatedFieldValue& value)
{
    // The field is no link any more once another result replaces the link text.
    if (pieceTable_.isHyperlinkField(field_.index()))
        pieceTable_.removeHyperlinkInfo(field_.index());
    const DocumentLogPosition start = field_.resultStartLogPosition();
    const int32_t oldLength = field_.resultLength();
    const std::optional<Size> pictureSize = singlePictureSize(pieceTable_, field_);
    std::vector<RunFormatting> oldRuns;
    std::vector<ParagraphFormatting> oldParagraphs;
    if (value.hasOption(FieldResultOptions::MergeFormat)) {
        // One entry is kept per old result run, together with its length, so formatNewResult can
        // lay the formatting over the same offsets. For example, runs of length 3 and 5 give the
        // entries {3,…} and {5,…}.
        for (RunIndex runIndex = field_.result().start; runIndex < field_.result().end; ++runIndex) {
            const TextRunBase& run = pieceTable_.run(runIndex);
            oldRuns.push_back(RunFormatting{run.length(), run.characterPropertiesIndex(), run.characterStyleIndex()});
        }
        // These are the paragraphs from the one holding the result's first position to the one
        // holding its last. An empty result is skipped, because start + (oldLength - 1) would
        // point before the result.
        if (oldLength > 0) {
            const ParagraphIndex last = pieceTable_.findParagraphIndex(start + (oldLength - 1));
            for (ParagraphIndex index = pieceTable_.findParagraphIndex(start); index <= last; ++index) {
                const Paragraph& paragraph = pieceTable_.paragraph(index);
                oldParagraphs.push_back(ParagraphFormatting{paragraph.paragraphPropertiesIndex(), paragraph.paragraphStyleIndex()});
            }
        }
    }
    UpdateFieldOperationResult result;
    result.result = UpdateFieldResult::FieldUpdated;
    result.suppressUpdateInnerCodeFields = value.hasOption(FieldResultOptions::SuppressUpdateInnerCodeFields);

    const bool finalMerging =
        mailMergeDataMode_ == MailMergeDataMode::FinalMerging && value.hasOption(FieldResultOptions::MailMergeField);
    // The value is inserted one position past the result's end and formatted there, and only then
    // does removeField run. No old result is deleted on this path, and the caller learns that the
    // code is gone.
    if (finalMerging) {
        // The value takes the place of the whole field.
        const DocumentLogPosition after = field_.resultEndLogPosition() + 1;
        const int32_t newLength = insertValue(after, value);
        formatNewResult(after, newLength, value, oldRuns, oldParagraphs);
        pieceTable_.removeField(field_);
        result.result = UpdateFieldResult::FieldUpdatedAndCodeDeleted;
        return result;
    }
    // The option scope covers only the deletion. It ends with the block, so the option is restored
    // before the value is inserted.
    if (oldLength > 0) {
        const MergeUseFirstParagraphStyleOff option(pieceTable_.documentModel(),
                                                    value.hasOption(FieldResultOptions::SuppressMergeUseFirstParagraphStyle));
        pieceTable_.deleteContent(start, oldLength);
    }
    const int32_t newLength = insertValue(start, value);
    formatNewResult(start, newLength, value, oldRuns, oldParagraphs);
    adjustSelection(start, oldLength, newLength);

    // For load, copy and export updates, a result that was a single picture and is again a single
    // picture gets back the old picture's size.
    const bool keepsPictureSize = updateType_ == UpdateFieldOperationType::Load || updateType_ == UpdateFieldOperationType::Copy ||
                                  updateType_ == UpdateFieldOperationType::CreateModelForExport;
    if (keepsPictureSize && pictureSize && singlePictureSize(pieceTable_, field_))
        static_cast<InlinePictureRun&>(pieceTable_.run(field_.result().start)).setActualSize(*pictureSize);
    // A field shown as codes is switched, so its new result is displayed.
    if (field_.isCodeView())
        pieceTable_.toggleFieldCodes(field_);
    return result;
}

// Returns the inserted length as the growth of the document's end position. It therefore counts
// whatever the insert command or the plain text added, paragraphs included: an end of 100 before
// and 112 after gives 12. A fragment with an empty main story, or an empty text, inserts nothing
// and gives 0.
int32_t UpdateFieldOperation::insertValue(DocumentLogPosition position, CalculatedFieldValue& value)
{
    const DocumentLogPosition endBefore = pieceTable_.documentEndLogPosition();
    if (const DocumentModel* fragment = value.documentModel()) {
        if (!fragment->mainPieceTable().isEmpty()) {
            InsertContentFlags flags;
            flags.suppressCopySectionProperties = true;
            flags.suppressFieldsUpdate = true; // the updater takes the fields of the new result next
            PieceTableInsertContentConvertedToDocumentModelCommand(pieceTable_, position, *fragment,
                                                                   InsertOptions::MatchDestinationFormatting, flags)
                .execute();
        }
    } else if (!value.text().empty()) {
        pieceTable_.documentModel().resetMerging();
        pieceTable_.insertPlainText(position, value.text());
    }
    return pieceTable_.documentEndLogPosition() - endBefore;
}

void UpdateFieldOperation::formatNewResult(DocumentLogPosition start, int32_t length, const CalculatedFieldValue& value,
                                           const std::vector<RunFormatting>& oldRuns,
                                           const std::vector<ParagraphFormatting>& oldParagraphs)
{
    // A result of zero length needs no formatting.
    if (length <= 0)
        return;
    const RunFormatting code = codeFormatting();
    // Without MergeFormat, the whole new result takes the code's formatting, unless the value opts
    // out.
    if (!value.hasOption(FieldResultOptions::MergeFormat)) {
        if (!value.hasOption(FieldResultOptions::DoNotApplyFieldCodeFormatting))
            setRunFormatting(start, length, code);
        return;
    }
    // Position by position: the old result's formatting as far as it reaches, then the code's.
    int32_t offset = 0;
    // The old runs are laid over the new text in order, and the rest takes the code's formatting.
    // With old runs of length 3 and 5: a new length of 10 gives [0,3) first run, [3,8) second run,
    // [8,10) code. A new length of 6 gives [0,3), then [3,6) cut by min to 3, then stops because
    // the offset reaches 8.
    for (const RunFormatting& old : oldRuns) {
        if (offset >= length)
            break;
        setRunFormatting(start + offset, std::min(old.length, length - offset), old);
        offset += old.length;
    }
    if (offset < length)
        setRunFormatting(start + offset, length - offset, code);
    // Paragraph by paragraph, from the second on: the first is the one the field starts in.
    const ParagraphIndex first = pieceTable_.findParagraphIndex(start);
    const ParagraphIndex last = pieceTable_.findParagraphIndex(start + (length - 1));
    // Old paragraph number `ordinal` maps to new paragraph first + ordinal, for as long as both
    // exist. Ordinal 0 is skipped, so the first paragraph keeps its own formatting.
    for (size_t ordinal = 1; ordinal < oldParagraphs.size() && first + static_cast<int32_t>(ordinal) <= last; ++ordinal) {
        const ParagraphIndex index = first + static_cast<int32_t>(ordinal);
        const ParagraphFormatting& old = oldParagraphs[ordinal];
        if (pieceTable_.paragraph(index).paragraphStyleIndex() != old.styleIndex)
            pieceTable_.setParagraphStyleIndex(index, old.styleIndex);
        Paragraph& paragraph = pieceTable_.paragraph(index);
        if (paragraph.paragraphPropertiesIndex() != old.propertiesIndex)
            ParagraphProperties(paragraph).setIndex(old.propertiesIndex, ParagraphPropertiesTraits::kAllChangeActions);
    }
}

void UpdateFieldOperation::setRunFormatting(DocumentLogPosition start, int32_t length, const RunFormatting& formatting)
{
    if (length > 0)
        pieceTable_.applyCharacterFormatting(start, length, RunFormattingSetter(formatting.propertiesIndex, formatting.styleIndex));
}

// Takes the formatting of the first text run inside the code that holds a character other than
// field-code white space. A nested field is skipped whole: the loop jumps to its last run, and the
// increment moves past it. When no such run exists, the code start mark's formatting is used. The
// length of 1 is never read, because setRunFormatting takes the length separately.
UpdateFieldOperation::RunFormatting UpdateFieldOperation::codeFormatting() const
{
    const FieldRunInterval code = field_.code();
    for (RunIndex runIndex = code.start + 1; runIndex < code.end; ++runIndex) {
        const TextRunBase& run = pieceTable_.run(runIndex);
        if (run.kind() == RunKind::FieldCodeStart) {
            if (const Field* nested = pieceTable_.fields().findFieldByCodeStart(runIndex))
                runIndex = nested->lastRunIndex();
            continue;
        }
        if (run.kind() != RunKind::Text)
            continue;
        const std::u16string text = pieceTable_.runText(runIndex);
        if (std::any_of(text.begin(), text.end(), [](char16_t character) { return !isFieldCodeWhiteSpace(character); }))
            return RunFormatting{1, run.characterPropertiesIndex(), run.characterStyleIndex()};
    }
    const TextRunBase& mark = pieceTable_.run(code.start);
    return RunFormatting{1, mark.characterPropertiesIndex(), mark.characterStyleIndex()};
}

// Works only when the selection lies in this story and the length changed. Positions after the old
// end shift by the difference, positions inside the old result are held within the new result, and
// positions at or before the start stay. For example, with start 10, old length 5 and new length
// 2: 20 becomes 17, 14 becomes min(14,12) = 12, and 10 stays 10.
void UpdateFieldOperation::adjustSelection(DocumentLogPosition start, int32_t oldLength, int32_t newLength)
{
    Selection& selection = pieceTable_.documentModel().selection();
    if (&selection.pieceTable() != &pieceTable_ || oldLength == newLength)
        return;
    const DocumentLogPosition oldEnd = start + oldLength;
    const auto adjust = [&](DocumentLogPosition position) {
        if (position > oldEnd)
            return position + (newLength - oldLength);
        if (position > start)
            return std::min(position, start + newLength);
        return position;
    };
    std::vector<SelectionItem> items = selection.items();
    for (SelectionItem& item : items) {
        item.start = adjust(item.start);
        item.end = adjust(item.end);
    }
    selection.setItems(pieceTable_, std::move(items));
}

} // namespace velmo::model
