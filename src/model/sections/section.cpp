/*
 * Each page-setup record of a section is kept as an index into the document cache, and every
 * change of one goes through an undoable index change that also reports the section's runs as
 * modified. `reset` groups all of its index changes into one batch, and `isHidden` reads the
 * merged character formatting of every run in the section.
 */
#include "model/sections/section.h"

#include "model/document_model.h"
#include "model/story/piece_table.h"

namespace velmo::model {

Section::Section(DocumentModel& documentModel, ParagraphIndex firstParagraphIndex, ParagraphIndex lastParagraphIndex) noexcept
    : documentModel_(documentModel), cache_(documentModel.cache()), firstParagraphIndex_(firstParagraphIndex),
      lastParagraphIndex_(lastParagraphIndex)
{
    // EndNote starts at the cache's end-note default rather than 0; `reset` treats this same value
    // as the EndNote default.
    indices_[static_cast<size_t>(SectionRecordKind::EndNote)] = DocumentCache::kEndNoteDefaultIndex;
}

void Section::recordIndexChange(SectionRecordKind kind, int32_t oldIndex, int32_t newIndex)
{
    PieceTable& main = documentModel_.mainPieceTable();
    // The callback sets the index and then reports a ModifySection change from the first run of
    // the first paragraph to the last run of the last paragraph.
    model::recordIndexChange(main, oldIndex, newIndex, [this, kind, &main](int32_t index) {
        setIndexCore(kind, index);
        const RunIndex first = main.paragraph(firstParagraphIndex_).firstRunIndex();
        const RunIndex last = main.paragraph(lastParagraphIndex_).lastRunIndex();
        documentModel_.applyChanges(main, DocumentModelChangeType::ModifySection, first, last);
    });
}

void Section::reset()
{
    // Kinds already at their default are skipped, so the batch holds only real changes.
    BatchUpdateScope batch(documentModel_);
    for (size_t kind = 0; kind < indices_.size(); ++kind) {
        const auto recordKind = static_cast<SectionRecordKind>(kind);
        const int32_t defaultIndex = recordKind == SectionRecordKind::EndNote ? DocumentCache::kEndNoteDefaultIndex : 0;
        if (indices_[kind] != defaultIndex)
            recordIndexChange(recordKind, indices_[kind], defaultIndex);
    }
    batch.commit();
}

bool Section::isHidden() const
{
    const PieceTable& main = documentModel_.mainPieceTable();
    // Stops at the first visible run. If the first index is past the last, neither loop runs and
    // the result is true.
    for (ParagraphIndex paragraph = firstParagraphIndex_; paragraph <= lastParagraphIndex_; ++paragraph) {
        const Paragraph& target = main.paragraph(paragraph);
        for (RunIndex run = target.firstRunIndex(); run <= target.lastRunIndex(); ++run) {
            if (!main.mergedCharacterFormatting(run).hidden())
                return false;
        }
    }
    return true;
}

} // namespace velmo::model
