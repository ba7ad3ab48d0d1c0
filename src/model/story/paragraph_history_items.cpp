/*
 * Undoable edits on a piece table's paragraph and section structure: splitting and merging
 * paragraphs, swapping a paragraph's formatting record, switching a mark run's kind, and inserting
 * or removing sections. Items address paragraphs and sections by index. Each structural item keeps
 * the paragraph or section it took out in a unique_ptr while its change is inactive, so the next
 * redo or undo puts back that same object with its formatting.
 */
#include "model/story/paragraph_history_items.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

namespace velmo::model {

ParagraphInsertedHistoryItem::~ParagraphInsertedHistoryItem() = default;

void ParagraphInsertedHistoryItem::redoCore()
{
    // Only the first redo creates a paragraph; after an undo, the one that undo took out is
    // reused.
    std::unique_ptr<Paragraph> paragraph = paragraph_ ? std::move(paragraph_) : std::make_unique<Paragraph>(pieceTable_);
    pieceTable_.splitParagraphCore(paragraphIndex_, markRunIndex_, std::move(paragraph));
}

void ParagraphInsertedHistoryItem::undoCore()
{
    paragraph_ = pieceTable_.unsplitParagraphCore(paragraphIndex_);
}

MergeParagraphsHistoryItem::~MergeParagraphsHistoryItem() = default;

void MergeParagraphsHistoryItem::redoCore()
{
    Paragraph& first = pieceTable_.paragraph(firstParagraphIndex_);
    const Paragraph& second = pieceTable_.paragraph(firstParagraphIndex_ + 1);
    // Captured before the merge: undo needs the first paragraph's formatting and the second's run
    // count to split at the same run.
    previousStyleIndex_ = first.paragraphStyleIndex();
    previousFormattingIndex_ = first.paragraphPropertiesIndex();
    previousTabsIndex_ = first.tabsIndex();
    secondRunCount_ = second.runCount();
    // Otherwise the merged paragraph takes the second paragraph's style, formatting, tabs and
    // frame.
    if (!useFirstParagraphStyle_)
        first.copyFormattingFrom(second);
    second_ = pieceTable_.mergeParagraphsCore(firstParagraphIndex_);
}

void MergeParagraphsHistoryItem::undoCore()
{
    Paragraph& first = pieceTable_.paragraph(firstParagraphIndex_);
    pieceTable_.unmergeParagraphsCore(firstParagraphIndex_, std::move(second_), secondRunCount_);
    first.setParagraphStyleIndex(previousStyleIndex_);
    first.setParagraphPropertiesIndex(previousFormattingIndex_);
    // Unlike the two setters above, setTabsIndex also reports redraw and layout resets over the
    // paragraph's runs.
    first.setTabsIndex(previousTabsIndex_);
}

void ParagraphPropertiesIndexChangedHistoryItem::setIndex(int32_t index)
{
    Paragraph& paragraph = pieceTable_.paragraph(paragraphIndex_);
    // This also resets the merged formatting cache index to -1, so the effective formatting must
    // be recomputed; then the actions recorded with the change are reported.
    paragraph.setParagraphPropertiesIndex(index);
    paragraph.notifyParagraphPropertiesChanged(actions_);
}

void MarkRunReplacedHistoryItem::redoCore()
{
    pieceTable_.replaceMarkRunCore(runIndex_, newKind_);
}

void MarkRunReplacedHistoryItem::undoCore()
{
    // Undo toggles back: a section mark returns to a paragraph mark, any other new kind to a
    // section mark.
    pieceTable_.replaceMarkRunCore(runIndex_, newKind_ == RunKind::Section ? RunKind::Paragraph : RunKind::Section);
}

SectionInsertedHistoryItem::~SectionInsertedHistoryItem() = default;

void SectionInsertedHistoryItem::redoCore()
{
    DocumentModel& document = pieceTable_.documentModel();
    Section& current = document.section(sectionIndex_);
    if (!section_) {
        // The part split off keeps the page setup, headers and footers of the section it came from.
        section_ = std::make_unique<Section>(document, current.firstParagraphIndex(), lastParagraphIndex_);
        section_->copyPropertiesFrom(current);
        for (const HeaderFooterType type : {HeaderFooterType::First, HeaderFooterType::Odd, HeaderFooterType::Even}) {
            section_->setHeaderFooterCore(ContentTypeKind::Header, type, current.headerFooter(ContentTypeKind::Header, type));
            section_->setHeaderFooterCore(ContentTypeKind::Footer, type, current.headerFooter(ContentTypeKind::Footer, type));
        }
    }
    current.setFirstParagraphIndex(lastParagraphIndex_ + 1);
    document.insertSectionCore(sectionIndex_, std::move(section_));
}

void SectionInsertedHistoryItem::undoCore()
{
    DocumentModel& document = pieceTable_.documentModel();
    section_ = document.removeSectionCore(sectionIndex_);
    // The old section slides back to sectionIndex_ and regains the removed section's first
    // paragraph.
    document.section(sectionIndex_).setFirstParagraphIndex(section_->firstParagraphIndex());
}

SectionsDeletedHistoryItem::~SectionsDeletedHistoryItem() = default;

void SectionsDeletedHistoryItem::redoCore()
{
    DocumentModel& document = pieceTable_.documentModel();
    // The last section has no follower to take over its paragraphs, so deleting it is an internal
    // error.
    if (sectionIndex_.value() + 1 >= document.sectionCount())
        throw core::EditorException::internalError();
    section_ = document.removeSectionCore(sectionIndex_);
    document.section(sectionIndex_).setFirstParagraphIndex(section_->firstParagraphIndex());
}

void SectionsDeletedHistoryItem::undoCore()
{
    DocumentModel& document = pieceTable_.documentModel();
    // The next section again starts one past the reinserted section's last paragraph; the
    // insertion then pushes it to the next index.
    document.section(sectionIndex_).setFirstParagraphIndex(section_->lastParagraphIndex() + 1);
    document.insertSectionCore(sectionIndex_, std::move(section_));
}

} // namespace velmo::model
