/*
 * Turns one paragraph of the piece table into a ParagraphBoxCollection for the row pass. format
 * copies the text of every run into the collection, records where each run starts and the row
 * flags it sets, then adds the list marker if the paragraph is in a list. After that it makes
 * boxes for each visible run, collects them in the shared scratch_ vector through addBox, and
 * copies them into the collection. Box positions are kept as offsets within their run plus the
 * box's index, while the run starts map them back to the collection's text.
 */
#include "layout/formatter/paragraph_character_formatter.h"

#include "layout/boxes/row.h"
#include "layout/fonts/font_measurer.h"
#include "layout/formatter/layout_characters.h"
#include "layout/formatter/note_reference_text.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/formatting/character_formatting_info.h"
#include "model/numbering/document_numbering.h"
#include "model/pictures/picture_container_run.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// The row flags (bits 0-4) a run of this formatting and kind gives every row it appears in.
[[nodiscard]] uint16_t runRowFlags(const model::CharacterFormattingInfo& formatting, model::RunKind kind) noexcept
{
    // Each condition adds its own bit, so a run with an underline that is also hidden sets both
    // the character-lines bit and the hidden-text bit.
    uint16_t flags = 0;
    if (formatting.fontUnderlineType() != model::UnderlineType::None || formatting.fontStrikeoutType() != model::StrikeoutType::None)
        flags |= rowFlagBit(RowProcessingFlag::ProcessCharacterLines);
    if (formatting.hidden())
        flags |= rowFlagBit(RowProcessingFlag::ProcessHiddenText);
    if (model::isValidColor(formatting.backColor()))
        flags |= rowFlagBit(RowProcessingFlag::ProcessTextHighlight);
    if (kind == model::RunKind::FieldCodeStart || kind == model::RunKind::FieldCodeEnd)
        flags |= rowFlagBit(RowProcessingFlag::ProcessSpecialTextBoxes);
    if (kind == model::RunKind::LayoutDependentText || kind == model::RunKind::FootNote || kind == model::RunKind::EndNote)
        flags |= rowFlagBit(RowProcessingFlag::ProcessLayoutDependentText);
    return flags;
}

} // namespace

FontDescriptor fontDescriptor(const model::CharacterFormattingInfo& formatting)
{
    FontDescriptor descriptor;
    descriptor.family = formatting.fontName();
    // A zero or negative double size becomes 1 half-point, so the measurer never gets an empty
    // font size.
    descriptor.sizeInHalfPoints = std::max(1, formatting.doubleFontSize());
    descriptor.bold = formatting.fontBold();
    descriptor.italic = formatting.fontItalic();
    return descriptor;
}

// Checks run by run: mark runs first, then hidden formatting, then every field that encloses the
// run, from innermost outward.
bool ParagraphCharacterFormatter::isRunVisible(RunIndex runIndex) const
{
    const model::TextRunBase& run = pieceTable_.run(runIndex);
    // Mark runs pass before the hidden check, so a hidden paragraph mark still gets its box;
    // format drops it again when it is the paragraph's only box.
    if (run.isMarkRun())
        return true;
    if (pieceTable_.mergedCharacterFormatting(runIndex).hidden())
        return false;
    // A field shows either its code (with its marks) or its result; the result end mark never.
    for (const model::Field* field = pieceTable_.fields().findFieldByRunIndex(runIndex); field; field = field->parent()) {
        // The last run of a field is hidden in code view and in result view alike.
        if (runIndex == field->lastRunIndex())
            return false;
        const model::FieldRunInterval code = field->code();
        const bool inCode = runIndex >= code.start && runIndex <= code.end;
        // In code view only the runs inside the code interval show, and in result view only the
        // runs outside it. Any enclosing field that disagrees hides the run.
        if (inCode != field->isCodeView())
            return false;
    }
    return true;
}

int32_t ParagraphCharacterFormatter::runFontIndex(RunIndex runIndex) const
{
    const model::CharacterFormattingInfo& formatting = pieceTable_.mergedCharacterFormatting(runIndex);
    const int32_t fontIndex = measurer_.fontIndex(fontDescriptor(formatting));
    // Only superscript or subscript formatting switches to the measurer's derived script font;
    // normal text keeps the descriptor's font.
    if (formatting.script() == model::CharacterFormattingScript::Normal)
        return fontIndex;
    return measurer_.scriptFontIndex(fontIndex);
}

int32_t ParagraphCharacterFormatter::measure(int32_t fontIndex, std::u16string_view text) const
{
    return measurer_.textWidth(fontIndex, text);
}

// The text and run starts cover every run, hidden ones included. Boxes are made only for visible
// runs, so the text indices stay valid for all runs. The collection's next note numbers start
// equal to the given ones and are advanced by each note box.
std::unique_ptr<ParagraphBoxCollection> ParagraphCharacterFormatter::format(ParagraphIndex paragraphIndex, NoteNumbers noteNumbers) const
{
    const model::Paragraph& paragraph = pieceTable_.paragraph(paragraphIndex);
    auto collection = std::make_unique<ParagraphBoxCollection>();
    collection->paragraphIndex = paragraphIndex;
    collection->firstRunIndex = paragraph.firstRunIndex();
    collection->inTableCell = pieceTable_.tableCellsManager().isInCell(paragraphIndex);
    collection->noteNumbers = collection->nextNoteNumbers = noteNumbers;
    const RunIndex lastRunIndex = paragraph.lastRunIndex();
    // The run range is inclusive. Runs 5..8 give a count of 4, which is also the size of runStarts
    // and runRowFlags.
    const int32_t runCount = lastRunIndex.value() - collection->firstRunIndex.value() + 1;
    collection->text.reserve(static_cast<size_t>(paragraph.length()));
    collection->runStarts.reserve(static_cast<size_t>(runCount));
    collection->runRowFlags.reserve(static_cast<size_t>(runCount));
    const model::ChunkedStringBuilder& buffer = pieceTable_.textBuffer();
    for (RunIndex runIndex = collection->firstRunIndex; runIndex <= lastRunIndex; ++runIndex) {
        const model::TextRunBase& run = pieceTable_.run(runIndex);
        // The run's start is taken before its text is appended, so it is the offset of the run's
        // first character in the collection's text.
        collection->runStarts.push_back(static_cast<int32_t>(collection->text.size()));
        collection->text += buffer.substring(run.startIndex(), run.length());
        collection->runRowFlags.push_back(runRowFlags(pieceTable_.mergedCharacterFormatting(runIndex), run.kind()));
    }

    // The marker is built before scratch_ is cleared; it goes into the collection's own field and
    // not into the box list.
    if (paragraph.isInList())
        addNumberingListMarker(*collection, paragraphIndex);
    // scratch_ is reused from call to call, so it is emptied here and never read before the loop
    // has filled it.
    scratch_.clear();
    for (int32_t run = 0; run < runCount; ++run) {
        const int32_t start = collection->runStarts[static_cast<size_t>(run)];
        // A run ends where the next one starts; the last run ends at the text's end. With run
        // starts 0, 4 and 9 and a text of 12 characters, run 1 covers 4..8 and run 2 covers 9..11.
        const int32_t end = run + 1 < runCount ? collection->runStarts[static_cast<size_t>(run + 1)] : static_cast<int32_t>(collection->text.size());
        const RunIndex runIndex(collection->firstRunIndex.value() + run);
        if (isRunVisible(runIndex))
            addRunBoxes(*collection, RunPlace{runIndex, start}, end);
    }
    // A paragraph hidden whole, its mark included, shows nothing at all.
    if (scratch_.size() == 1 && pieceTable_.mergedCharacterFormatting(lastRunIndex).hidden()) {
        // The marker is dropped as well, so such a paragraph has neither boxes nor a numbering
        // marker.
        scratch_.clear();
        collection->numberingListMarker.reset();
    }
    collection->boxes.assign(scratch_.begin(), scratch_.end());
    return collection;
}

// `end` is exclusive, and `start` is the run's first index in the collection's text. The switch
// picks the box kind and size for each run kind; kinds it does not list give no box.
void ParagraphCharacterFormatter::addRunBoxes(ParagraphBoxCollection& collection, RunPlace place, int32_t end) const
{
    const RunIndex runIndex = place.runIndex;
    const int32_t start = place.start;
    const model::TextRunBase& run = pieceTable_.run(runIndex);
    const int32_t fontIndex = runFontIndex(runIndex);
    const FontInfo& font = measurer_.fontInfo(fontIndex);
    // A view of the run's own characters, used to measure separator and layout-dependent runs.
    const std::u16string_view text = std::u16string_view(collection.text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    switch (run.kind()) {
    case model::RunKind::Paragraph:
        // The mark's box spans the whole run (start..end - 1, inclusive) with the width of the
        // font's pilcrow sign.
        addBox(place, BoxKind::ParagraphMark, start, end - 1, fontIndex, font.pilcrowSignWidth, font.lineSpacing);
        return;
    case model::RunKind::Section:
        addBox(place, BoxKind::SectionMark, start, end - 1, fontIndex, font.pilcrowSignWidth, font.lineSpacing);
        return;
    case model::RunKind::InlinePicture:
    case model::RunKind::InlineCustomObject: {
        const auto* container = dynamic_cast<const model::IPictureContainerRun*>(&run);
        // A run that is not a picture container gets a zero size, which the clamp below turns into
        // 1 by 1.
        const model::Size size = container ? container->actualSize() : model::Size{};
        const BoxKind kind = run.kind() == model::RunKind::InlinePicture ? BoxKind::InlinePicture : BoxKind::InlineCustomObject;
        // Each character of the run becomes its own object box, sized in layout units and kept at
        // least 1 wide and 1 high.
        for (int32_t index = start; index < end; ++index)
            addBox(place, kind, index, index, fontIndex, std::max(1, converter_.toLayoutUnits(size.width)),
                   std::max(1, converter_.toLayoutUnits(size.height)));
        return;
    }
    case model::RunKind::FloatingObjectAnchor:
        // Anchors take up no width or height; each character is one anchor box.
        for (int32_t index = start; index < end; ++index)
            addBox(place, BoxKind::FloatingObjectAnchor, index, index, fontIndex, 0, 0);
        return;
    case model::RunKind::Separator:
        addBox(place, BoxKind::Separator, start, end - 1, fontIndex, measure(fontIndex, text), font.lineSpacing);
        return;
    case model::RunKind::LayoutDependentText:
        addBox(place, BoxKind::LayoutDependentText, start, end - 1, fontIndex, measure(fontIndex, text), font.lineSpacing);
        return;
    case model::RunKind::FootNote:
    case model::RunKind::EndNote: {
        int32_t& next = run.kind() == model::RunKind::FootNote ? collection.nextNoteNumbers.footNote : collection.nextNoteNumbers.endNote;
        // The run takes the current number and advances the collection's counter. With a next
        // footnote number of 3, this note gets 3 and the following one gets 4.
        const int32_t number = next++;
        addBox(place, BoxKind::LayoutDependentText, start, end - 1, fontIndex, measure(fontIndex, noteReferenceText(pieceTable_, runIndex, number)),
               font.lineSpacing);
        // addBox has just appended this run's box, so back() is the note's box.
        scratch_.back().noteNumber = number;
        return;
    }
    case model::RunKind::FieldCodeStart:
    case model::RunKind::FieldCodeEnd:
        addTextBoxes(collection, place, end, fontIndex, BoxKind::SpecialText);
        return;
    case model::RunKind::Text:
    case model::RunKind::FieldResultEnd:
    case model::RunKind::FieldSymbol:
        addTextBoxes(collection, place, end, fontIndex, BoxKind::Text);
        return;
    }
}

// Cuts the run's characters into boxes: one box per stretch of spaces, one per tab, break or dash
// group, and one per stretch of other text. Stretches of dashes or other text are capped at
// kMaxTextBoxLength characters. For "a  b" this gives a text box 0..0, a Space box 1..2 and a text
// box 3..3.
void ParagraphCharacterFormatter::addTextBoxes(const ParagraphBoxCollection& collection, RunPlace place, int32_t end, int32_t fontIndex,
                                               BoxKind textKind) const
{
    const int32_t start = place.start;
    const std::u16string_view text(collection.text);
    const FontInfo& font = measurer_.fontInfo(fontIndex);
    const bool inCell = collection.inTableCell;
    // Inside a table cell a page break has no effect: it is a space like any other.
    const auto isSpace = [inCell](char16_t c) { return isSpaceCharacter(c) || (inCell && c == characters::kPageBreak); };
    const auto endsText = [&isSpace](char16_t c) {
        return isSpace(c) || isDashCharacter(c) || c == model::kTab || c == model::kLineBreak
            || c == characters::kPageBreak || c == characters::kColumnBreak;
    };
    // `index` always moves on to the `next` each branch sets, and each branch sets it at least one
    // past `index`, so the loop ends.
    int32_t index = start;
    while (index < end) {
        const char16_t c = text[static_cast<size_t>(index)];
        int32_t next = index + 1;
        // Spaces next to each other collapse into one box; a single space gets its own kind.
        if (isSpace(c)) {
            while (next < end && isSpace(text[static_cast<size_t>(next)]))
                ++next;
            const BoxKind kind = next - index == 1 ? BoxKind::SingleSpace : BoxKind::Space;
            const std::u16string_view spaces = text.substr(static_cast<size_t>(index), static_cast<size_t>(next - index));
            const bool plain = spaces.find(characters::kPageBreak) == std::u16string_view::npos;
            // A stretch that holds a page break (only in a table cell, where it counts as a space)
            // is not measured. It is counted at the font's space width per character instead.
            const int32_t width = plain ? measure(fontIndex, spaces) : static_cast<int32_t>(spaces.size()) * font.spaceWidth;
            addBox(place, kind, index, next - 1, fontIndex, width, font.lineSpacing);
        } else if (c == model::kTab) {
            // A tab box starts with zero width.
            addBox(place, BoxKind::TabSpace, index, index, fontIndex, 0, font.lineSpacing);
        } else if (c == model::kLineBreak || (inCell && c == characters::kColumnBreak)) {
            // A column break cannot break a table cell's column; it still ends the line the user ended.
            addBox(place, BoxKind::LineBreak, index, index, fontIndex, font.pilcrowSignWidth, font.lineSpacing);
        } else if (c == characters::kPageBreak) {
            // Page and column breaks outside a table cell are one layout unit wide.
            addBox(place, BoxKind::PageBreak, index, index, fontIndex, 1, font.lineSpacing);
        } else if (c == characters::kColumnBreak) {
            addBox(place, BoxKind::ColumnBreak, index, index, fontIndex, 1, font.lineSpacing);
        } else if (isDashCharacter(c)) {
            // A group of dashes is one box: the row may break after it, never inside it unless it
            // alone is wider than a row.
            while (next < end && isDashCharacter(text[static_cast<size_t>(next)]) && next - index < kMaxTextBoxLength)
                ++next;
            // The group's end is passed through snapToCodePoint, with index + 1 as the bound given
            // for the smallest end.
            next = snapToCodePoint(text, next, index + 1);
            addBox(place, textKind, index, next - 1, fontIndex,
                   measure(fontIndex, text.substr(static_cast<size_t>(index), static_cast<size_t>(next - index))), font.lineSpacing);
        } else {
            // Text stops at any space, dash, tab or break. "well-done" therefore gives three
            // boxes: "well", "-" and "done", the dash box also using textKind.
            while (next < end && !endsText(text[static_cast<size_t>(next)]) && next - index < kMaxTextBoxLength)
                ++next;
            next = snapToCodePoint(text, next, index + 1);
            addBox(place, textKind, index, next - 1, fontIndex,
                   measure(fontIndex, text.substr(static_cast<size_t>(index), static_cast<size_t>(next - index))), font.lineSpacing);
        }
        index = next;
    }
}

// Appends one box to scratch_. `start` and `end` are inclusive indices in the collection's text,
// and the box index is the box's place in scratch_.
void ParagraphCharacterFormatter::addBox(RunPlace run, BoxKind kind, int32_t start, int32_t end, int32_t fontIndex, int32_t width,
                                         int32_t height) const
{
    const auto boxIndex = static_cast<int32_t>(scratch_.size());
    Box& box = scratch_.emplace_back();
    box.kind = kind;
    // Positions are stored relative to the run's start. For a run starting at 10, the characters
    // 12..14 are stored as offsets 2..4 in that run.
    box.startPos = FormatterPosition{run.runIndex, start - run.start, boxIndex};
    box.endPos = FormatterPosition{run.runIndex, end - run.start, boxIndex};
    box.bounds.width = width;
    box.bounds.height = height;
    // Space boxes keep their full width as their minimum width; all other boxes have a minimum of
    // 0.
    box.minWidth = isSpaceBox(kind) ? width : 0;
    box.fontIndex = fontIndex;
}

// Builds the paragraph's numbering marker and stores it in the collection; it does not add a box
// to scratch_.
void ParagraphCharacterFormatter::addNumberingListMarker(ParagraphBoxCollection& collection, ParagraphIndex paragraphIndex) const
{
    const model::Paragraph& paragraph = pieceTable_.paragraph(paragraphIndex);
    const model::DocumentModel& document = pieceTable_.documentModel();
    const model::ListLevel* level = document.numbering().listLevel(paragraph.numberingListIndex(), paragraph.listLevelIndex());
    // A list index and level that name no list level leave the paragraph without a marker.
    if (!level)
        return;
    // The marker wears the paragraph mark's formatting with the level's own character formatting over it.
    model::CharacterFormattingInfo formatting = pieceTable_.mergedCharacterFormatting(paragraph.lastRunIndex());
    // Only a positive properties index applies the level's own formatting, and copyProperties
    // copies only the properties in that formatting's mask.
    if (level->characterPropertiesIndex > 0) {
        const model::CharacterFormattingBase& own = document.cache().characterFormattingCache()[level->characterPropertiesIndex];
        formatting.copyProperties(own.info(), own.mask());
    }
    const int32_t fontIndex = measurer_.fontIndex(fontDescriptor(formatting));
    const FontInfo& font = measurer_.fontInfo(fontIndex);
    const model::ListLevelInfo& info = level->listLevelProperties;

    NumberingListMarker marker;
    marker.text = pieceTable_.numberingListText(paragraph);
    marker.alignment = info.alignment;
    marker.separator = info.separator;
    // The separator gets the font's space width unless it is a tab or there is none (0); both of
    // those give a width of 0.
    marker.separatorWidth = info.separator != 0 && info.separator != model::kTab ? font.spaceWidth : 0;
    marker.legacy = info.legacy;
    marker.legacySpace = converter_.toLayoutUnits(info.legacySpace);
    marker.legacyIndent = converter_.toLayoutUnits(info.legacyIndent);
    // A separator of 0 means none, and the marker box then takes the plain numbering kind.
    marker.box.kind = info.separator == 0 ? BoxKind::NumberingList : BoxKind::NumberingListWithSeparator;
    marker.box.fontIndex = fontIndex;
    // The marker sits at offset 0 of the first run with box index -1, since it is not in the
    // collection's boxes.
    marker.box.startPos = FormatterPosition{collection.firstRunIndex, 0, -1};
    marker.box.endPos = marker.box.startPos;
    marker.box.bounds.width = measure(fontIndex, marker.text);
    marker.box.bounds.height = font.lineSpacing;
    collection.numberingListMarker = std::move(marker);
}

} // namespace velmo::layout
