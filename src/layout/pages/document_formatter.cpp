#include "layout/pages/document_formatter.h"

#include "core/culture.h"
#include "layout/fonts/font_measurer.h"
#include "layout/formatter/note_reference_text.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "layout/pages/paragraph_settings.h"
#include "layout/tables/table_paginator.h"
#include "layout/tables/table_strip_builder.h"
#include "model/document_model.h"
#include "model/fields/document_field_services.h"
#include "model/pictures/paragraph_frames.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>

namespace velmo::layout {

DocumentFormatter::DocumentFormatter(const model::DocumentModel& document, IFontMeasurer& measurer, const IHyphenationService* hyphenation)
    : document_(document),
      pieceTable_(document.mainPieceTable()),
      measurer_(measurer),
      hyphenation_(hyphenation),
      converter_(model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96)),
      characterFormatter_(std::make_unique<ParagraphCharacterFormatter>(pieceTable_, measurer_, *converter_)),
      headersFooters_(document, measurer_, *converter_, hyphenation_),
      lineNumbers_(document, measurer_, *converter_),
      pages_(document, *converter_, layout_),
      rows_(pages_, measurer_, *converter_),
      floating_(document, pieceTable_, pages_, rows_, measurer_, *converter_),
      boxFormatter_(std::make_unique<ParagraphBoxFormatter>(rows_, measurer_, hyphenation_)),
      tables_(std::make_unique<TableStripBuilder>(pieceTable_, *this, measurer_, *converter_, hyphenation_))
{
    boxFormatter_->setAnchorObserver(&floating_);
    layout_.unitsPerInch = measurer_.unitsPerInch();
    const core::Culture& culture = model::fieldCulture(document_);
    rows_.setNumberSeparators(std::u16string(culture.decimalSeparator()), std::u16string(culture.groupSeparator()));
    tables_->setNumberSeparators(std::u16string(culture.decimalSeparator()), std::u16string(culture.groupSeparator()));
    pages_.setPageStarted([this](Page& page, SectionIndex sectionIndex, bool firstPageOfSection) {
        headersFooters_.layOut(page, sectionIndex, firstPageOfSection);
        floating_.beginPage(page);
    });
    pages_.setPageCompleted([this](int32_t pageIndex) {
        Page& page = layout_.pages[static_cast<size_t>(pageIndex)];
        renumberNotesOfPage(page);
        if (finalPass_)
            finalPass_(page);
        lineNumbers_.numberPage(page);
    });
    reset();
}

DocumentFormatter::~DocumentFormatter() = default;

const ParagraphBoxCollection& DocumentFormatter::paragraphBoxes(ParagraphIndex paragraphIndex, NoteNumbers noteNumbers)
{
    if (ParagraphBoxCollection* cached = boxCache_.find(paragraphIndex)) {
        const model::Paragraph& paragraph = pieceTable_.paragraph(paragraphIndex);
        const bool numbered = cached->noteNumbers == noteNumbers || cached->nextNoteNumbers == cached->noteNumbers;
        if (numbered && cached->firstRunIndex == paragraph.firstRunIndex())
            return *cached;
        // An edit before the paragraph moved its runs: the boxes still fit once they follow.
        if (numbered && cached->runStarts.size() == static_cast<size_t>(paragraph.runCount())) {
            cached->rebaseRuns(paragraph.firstRunIndex());
            return *cached;
        }
    }
    return boxCache_.store(characterFormatter_->format(paragraphIndex, noteNumbers));
}

const ParagraphBoxCollection& DocumentFormatter::boxesToFormat(ParagraphIndex paragraphIndex)
{
    const ParagraphBoxCollection& boxes = paragraphBoxes(paragraphIndex, noteNumbers_);
    noteNumbers_ = boxes.nextNoteNumbers;
    return boxes;
}

const ParagraphBoxCollection& DocumentFormatter::boxesToMeasure(ParagraphIndex paragraphIndex)
{
    return paragraphBoxes(paragraphIndex, noteNumbers_);
}

ParagraphLayoutSettings DocumentFormatter::paragraphSettings(ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight) const
{
    return resolveParagraphSettings(document_, pieceTable_, *converter_, paragraphIndex, columnLeft, columnRight);
}

const DocumentLayout& DocumentFormatter::format()
{
    reset();
    while (formatNextRow()) {
    }
    return layout_;
}

void DocumentFormatter::reset()
{
    pages_.reset();
    floating_.reset();
    rows_.setTextAreasSource(nullptr);
    const model::LineNumberingInfo& lineNumbering = document_.section(SectionIndex(0)).lineNumbering();
    rows_.resume({pages_.columnTop(), lineNumbering.startingLineNumber, lineNumbering.step, 0, false});
    starts_.clear();
    noteNumbers_ = {};
    restartNoteNumbers(SectionIndex(0));
    boxCache_.reserve(static_cast<size_t>(pieceTable_.paragraphCount()));
    paragraph_ = ParagraphIndex(0);
    nextSection_ = 1;
    inParagraph_ = false;
    complete_ = false;
}

bool DocumentFormatter::formatNextRow()
{
    if (complete_)
        return false;
    if (!inParagraph_) {
        if (paragraph_.value() >= pieceTable_.paragraphCount()) {
            pages_.finish();
            complete_ = true;
            return false;
        }
        if (const model::Table* table = topLevelTable(paragraph_)) {
            formatTable(*table);
            return true;
        }
        beginParagraph();
        if (!inParagraph_)
            return true;
    }
    if (boxFormatter_->formatNextRow() == FormattingProcess::Finish) {
        inParagraph_ = false;
        ++paragraph_;
    }
    // An object placed over rows laid before it: they go again around it, the object kept.
    if (const std::optional<ParagraphIndex> restart = floating_.takeRestart(); restart && restart->value() < static_cast<int32_t>(starts_.size())) {
        const int32_t pageIndex = static_cast<int32_t>(layout_.pages.size()) - 1;
        std::vector<FloatingObjectBox> objects = layout_.pages.back().floatingObjects;
        std::vector<TextBoxArea> textBoxes = layout_.pages.back().textBoxes;
        restoreTo(*restart, std::nullopt);
        if (static_cast<int32_t>(layout_.pages.size()) <= pageIndex)
            floating_.keepForPage(pageIndex, std::move(objects), std::move(textBoxes));
    }
    return true;
}

void DocumentFormatter::recordStart(ParagraphIndex first, ParagraphIndex last)
{
    starts_.resize(static_cast<size_t>(first.value()));
    starts_.resize(static_cast<size_t>(last.value()) + 1, {pages_.state(), rows_.continuation(), noteNumbers_, nextSection_});
}

void DocumentFormatter::beginSectionIfDue()
{
    if (nextSection_ < document_.sectionCount() && document_.section(SectionIndex(nextSection_)).firstParagraphIndex() == paragraph_) {
        const SectionIndex section(nextSection_);
        pages_.beginSection(section);
        const model::LineNumberingInfo& lineNumbering = document_.section(section).lineNumbering();
        if (lineNumbering.numberingRestartType != model::LineNumberingRestart::Continuous)
            rows_.setLineNumbering(lineNumbering.startingLineNumber, std::max(0, lineNumbering.step));
        restartNoteNumbers(section);
        ++nextSection_;
    }
}

void DocumentFormatter::beginParagraph()
{
    const std::optional<ParagraphIndex> lastFramed = lastFramedParagraph(paragraph_);
    recordStart(paragraph_, lastFramed.value_or(paragraph_));
    beginSectionIfDue();
    if (lastFramed) {
        // The frame's paragraphs are laid out in it, apart from the rows; each starts where the first did.
        floating_.placeFrame(paragraph_, *lastFramed, rows_.continuation().currentY);
        paragraph_ = ParagraphIndex(lastFramed->value() + 1);
        return;
    }
    const ParagraphBoxCollection& boxes = boxesToFormat(paragraph_);
    if (boxes.boxes.empty()) {
        ++paragraph_; // hidden whole: no rows
        return;
    }
    ParagraphLayoutSettings settings = paragraphSettings(paragraph_, pages_.columnLeft(), pages_.columnRight());
    if (settings.formatting.pageBreakBefore() && !settings.inTableCell && pages_.rowCount() > 0) {
        rows_.startNextPage();
        settings = paragraphSettings(paragraph_, pages_.columnLeft(), pages_.columnRight());
    }
    const model::ParagraphFormattingInfo& formatting = settings.formatting;
    pages_.beginParagraph({formatting.keepLinesTogether(), formatting.keepWithNext(), formatting.widowOrphanControl(),
                                       settings.inTableCell});
    floating_.setInTable(settings.inTableCell);
    boxFormatter_->beginParagraph(boxes, settings);
    inParagraph_ = true;
}

void DocumentFormatter::restartNoteNumbers(SectionIndex sectionIndex)
{
    const model::Section& section = document_.section(sectionIndex);
    const bool first = sectionIndex.value() == 0;
    if (first || section.footNote().numberingRestartType == model::LineNumberingRestart::NewSection)
        noteNumbers_.footNote = section.footNote().startingNumber;
    if (first || section.endNote().numberingRestartType == model::LineNumberingRestart::NewSection)
        noteNumbers_.endNote = section.endNote().startingNumber;
}

void DocumentFormatter::renumberNotesOfPage(Page& page) const
{
    for (PageArea& area : page.areas) {
        const model::Section& section = document_.section(area.sectionIndex);
        const bool footNotes = section.footNote().numberingRestartType == model::LineNumberingRestart::NewPage;
        const bool endNotes = section.endNote().numberingRestartType == model::LineNumberingRestart::NewPage;
        if (!footNotes && !endNotes)
            continue;
        NoteNumbers next{section.footNote().startingNumber, section.endNote().startingNumber};
        for (Column& column : area.columns) {
            for (Row& row : column.rows) {
                for (Box& box : row.boxes) {
                    if (box.kind != BoxKind::LayoutDependentText || !isNoteReference(pieceTable_, box.startPos.runIndex))
                        continue;
                    const bool footNote = pieceTable_.run(box.startPos.runIndex).kind() == model::RunKind::FootNote;
                    if (footNote && footNotes)
                        box.noteNumber = next.footNote++;
                    else if (!footNote && endNotes)
                        box.noteNumber = next.endNote++;
                }
            }
        }
    }
}

void DocumentFormatter::formatTable(const model::Table& table)
{
    const ParagraphIndex last(std::min(table.endParagraphIndex().value(), pieceTable_.paragraphCount() - 1));
    recordStart(paragraph_, std::max(paragraph_, last));
    beginSectionIfDue();
    TableStrip strip = tables_->build(table, pages_.columnLeft(), pages_.columnRight(), 0);
    const RowsController::Continuation before = rows_.continuation();
    floating_.setInTable(true);
    const int32_t bottom = TablePaginator(pages_, &floating_).place(strip, before.currentY);
    // The table's rows are not laid again around objects anchored in them.
    (void)floating_.takeRestart();
    // The paragraph after a table keeps its spacing before.
    rows_.resume({bottom, before.lineNumber, before.lineNumberStep, 0, false});
    paragraph_ = ParagraphIndex(std::max(paragraph_, last).value() + 1);
    inParagraph_ = false;
}

const model::Table* DocumentFormatter::topLevelTable(ParagraphIndex paragraphIndex) const
{
    const model::TableCell* cell = pieceTable_.tableCellsManager().cell(paragraphIndex);
    if (!cell)
        return nullptr;
    const model::Table* table = &cell->table();
    while (table->parentCell())
        table = &table->parentCell()->table();
    return table;
}

std::optional<ParagraphIndex> DocumentFormatter::lastFramedParagraph(ParagraphIndex first) const
{
    if (pieceTable_.tableCellsManager().isInCell(first))
        return std::nullopt;
    const std::optional<model::ParagraphFrameFormatting> frame = model::actualFrameProperties(pieceTable_.paragraph(first));
    if (!frame || !model::isParagraphFrame(*frame))
        return std::nullopt;
    ParagraphIndex last = first;
    while (last.value() + 1 < pieceTable_.paragraphCount()) {
        const ParagraphIndex next(last.value() + 1);
        if (pieceTable_.tableCellsManager().isInCell(next))
            break;
        const std::optional<model::ParagraphFrameFormatting> nextFrame = model::actualFrameProperties(pieceTable_.paragraph(next));
        if (!nextFrame || !model::canMergeFrames(*frame, *nextFrame))
            break;
        last = next;
    }
    return last;
}

ParagraphIndex DocumentFormatter::topLevelParagraph(ParagraphIndex paragraphIndex) const
{
    const model::Table* table = topLevelTable(paragraphIndex);
    return table ? table->startParagraphIndex() : paragraphIndex;
}

ParagraphIndex DocumentFormatter::resetFrom(ParagraphIndex changed)
{
    const int32_t count = pieceTable_.paragraphCount();
    ParagraphIndex from = topLevelParagraph(ParagraphIndex(std::clamp(changed.value(), 0, std::max(0, count - 1))));
    // The paragraph before may space itself by this one's style, or keep itself with it.
    if (from.value() > 0)
        from = topLevelParagraph(ParagraphIndex(from.value() - 1));
    while (from.value() > 0) {
        const ParagraphIndex previous(from.value() - 1);
        if (!pieceTable_.mergedParagraphFormatting(pieceTable_.paragraph(previous)).keepWithNext())
            break;
        from = topLevelParagraph(previous);
    }
    if (from.value() >= static_cast<int32_t>(starts_.size()))
        return paragraph_.value() < from.value() ? paragraph_ : from;
    // Objects may wrap rows above their anchors: a page with objects is laid again whole.
    const int32_t pageCount = starts_[static_cast<size_t>(from.value())].pages.pageCount;
    if (pageCount > 0 && pageCount <= static_cast<int32_t>(layout_.pages.size())
        && !layout_.pages[static_cast<size_t>(pageCount - 1)].floatingObjects.empty()) {
        while (from.value() > 0 && starts_[static_cast<size_t>(from.value() - 1)].pages.pageCount >= pageCount)
            from = ParagraphIndex(from.value() - 1);
        // with the paragraph that runs onto the page from the one before
        if (from.value() > 0)
            from = topLevelParagraph(ParagraphIndex(from.value() - 1));
    }
    floating_.reset();
    restoreTo(from, from);
    return from;
}

void DocumentFormatter::restoreTo(ParagraphIndex from, std::optional<ParagraphIndex> dropObjectsFrom)
{
    const ParagraphStart start = starts_[static_cast<size_t>(from.value())];
    starts_.resize(static_cast<size_t>(from.value()));
    pages_.restore(start.pages, dropObjectsFrom);
    rows_.resume(start.rows);
    if (layout_.pages.empty())
        rows_.setTextAreasSource(nullptr);
    else
        floating_.beginPage(layout_.pages.back());
    noteNumbers_ = start.noteNumbers;
    nextSection_ = start.nextSection;
    paragraph_ = from;
    inParagraph_ = false;
    complete_ = false;
}

} // namespace velmo::layout
