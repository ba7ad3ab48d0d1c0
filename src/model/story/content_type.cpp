/*
 * Builds content types and lets each story find its section. Every content type creates its own
 * piece table with itself as the owner. The main story asks the document model for its section. A
 * header or footer scans the sections for one that shows it, and a note uses the paragraph of its
 * reference run.
 */
#include "model/story/content_type.h"

#include "model/document_model.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/story/run_base.h"

namespace velmo::model {

// pieceTable_ is declared after documentModel_ and kind_, so both are already set when the piece
// table is built.
ContentTypeBase::ContentTypeBase(DocumentModel& documentModel, ContentTypeKind kind)
    : documentModel_(documentModel), kind_(kind), pieceTable_(std::make_unique<PieceTable>(documentModel, *this))
{
}

// Defined here, where PieceTable is a complete type, so the unique_ptr can delete it.
ContentTypeBase::~ContentTypeBase() = default;

SectionIndex MainContentType::lookupSectionIndexByParagraphIndex(ParagraphIndex paragraphIndex) const
{
    return documentModel_.lookupSectionIndexByParagraphIndex(paragraphIndex);
}

bool SectionHeaderFooterBase::isReferenced() const noexcept
{
    // The override ignores the paragraph index, so any section that shows the story makes it
    // referenced.
    return lookupSectionIndexByParagraphIndex(ParagraphIndex(0)).value() >= 0;
}

SectionIndex SectionHeaderFooterBase::lookupSectionIndexByParagraphIndex(ParagraphIndex) const
{
    // Sections are scanned in order and the first match wins, so a header shared by several
    // sections reports the earliest of them.
    for (int32_t index = 0; index < documentModel_.sectionCount(); ++index) {
        const Section& section = documentModel_.section(SectionIndex(index));
        // Compares by identity in this story's own type slot only.
        const bool shows = isHeader() ? section.header(type_) == this : section.footer(type_) == this;
        if (shows)
            return SectionIndex(index);
    }
    return SectionIndex(-1);
}

SectionIndex NoteContentTypeBase::lookupSectionIndexByParagraphIndex(ParagraphIndex) const
{
    // A note without a reference run has no section. Otherwise it takes the section of the
    // main-story paragraph that holds its reference mark.
    if (!referenceRun_)
        return SectionIndex(-1);
    return documentModel_.lookupSectionIndexByParagraphIndex(referenceRun_->paragraph().index());
}

} // namespace velmo::model
