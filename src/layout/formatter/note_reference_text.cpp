#include "layout/formatter/note_reference_text.h"

#include "model/document_model.h"
#include "model/numbering/ordinal_based_number_converter.h"
#include "model/sections/section.h"
#include "model/story/chunked_string_builder.h"
#include "model/story/content_type.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

namespace velmo::layout {

bool isNoteReference(const model::PieceTable& pieceTable, RunIndex run)
{
    const model::RunKind kind = pieceTable.run(run).kind();
    return kind == model::RunKind::FootNote || kind == model::RunKind::EndNote;
}

std::u16string noteReferenceText(const model::PieceTable& pieceTable, RunIndex runIndex, int32_t number)
{
    const model::TextRunBase& run = pieceTable.run(runIndex);
    if (!isNoteReference(pieceTable, runIndex))
        return pieceTable.textBuffer().substring(run.startIndex(), run.length());
    const model::DocumentModel& document = pieceTable.documentModel();
    const SectionIndex sectionIndex = pieceTable.contentType().lookupSectionIndexByParagraphIndex(run.paragraph().index());
    const SectionIndex section = sectionIndex.value() >= 0 && sectionIndex.value() < document.sectionCount() ? sectionIndex : SectionIndex(0);
    const model::FootNoteInfo& notes =
        run.kind() == model::RunKind::FootNote ? document.section(section).footNote() : document.section(section).endNote();
    if (!notes.customMark.empty())
        return notes.customMark;
    std::u16string text = model::OrdinalBasedNumberConverter::createConverter(notes.numberingFormat).convertNumber(number);
    // Beyond what the format can write, the number shows in digits.
    return text.empty() ? model::OrdinalBasedNumberConverter::createConverter(model::NumberingFormat::Decimal).convertNumber(number) : text;
}

} // namespace velmo::layout
