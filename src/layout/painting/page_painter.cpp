#include "layout/painting/page_painter.h"

#include "layout/fonts/font_measurer.h"
#include "layout/formatter/note_reference_text.h"
#include "layout/formatter/page_field_text.h"
#include "layout/painting/glyph_run_batcher.h"
#include "model/document_model.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/list_level.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/inline_picture_run.h"
#include "model/pictures/office_image_reference.h"
#include "model/pictures/picture_floating_object_content.h"
#include "model/story/chunked_string_builder.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"

#include <algorithm>
#include <optional>
#include <string>

namespace velmo::layout {

namespace {

/// What automatic text and lines are drawn in.
constexpr model::AlphaColor kAutomaticColor = model::opaqueColor(0, 0, 0);
/// A leader never holds more characters than this, whatever width a broken layout gives its tab.
constexpr int32_t kMaxLeaderCharacters = 4096;

model::AlphaColor drawableColor(model::AlphaColor color) noexcept
{
    return model::isValidColor(color) ? color : kAutomaticColor;
}

int32_t rowBaseline(const Row& row) noexcept { return row.bounds.y + row.baseLineOffset; }

/// The character a leader repeats; 0 for none.
char16_t leaderCharacter(model::TabLeaderType leader) noexcept
{
    switch (leader) {
    case model::TabLeaderType::Dots: return u'.';
    case model::TabLeaderType::MiddleDots: return u'\u00B7';
    case model::TabLeaderType::Hyphens: return u'-';
    case model::TabLeaderType::Underline:
    case model::TabLeaderType::ThickLine: return u'_';
    case model::TabLeaderType::EqualSign: return u'=';
    case model::TabLeaderType::None: return 0;
    }
    return 0;
}

/// Whether one of the row's underlines runs under part of `box`.
bool isUnderlined(const Row& row, const Box& box) noexcept
{
    return std::any_of(row.extendedBoxes.begin(), row.extendedBoxes.end(), [&](const ExtendedBox& extended) {
        return extended.kind == ExtendedBoxKind::Underline && extended.bounds.x < box.bounds.x + box.bounds.width
            && box.bounds.x < extended.bounds.x + extended.bounds.width;
    });
}

struct LineLook {
    LineStyle style = LineStyle::Solid;
    bool thick = false;
};

LineLook underlineLook(uint8_t style) noexcept
{
    switch (static_cast<model::UnderlineType>(style)) {
    case model::UnderlineType::None:
    case model::UnderlineType::Single: return {LineStyle::Solid, false};
    case model::UnderlineType::Dotted: return {LineStyle::Dotted, false};
    case model::UnderlineType::Dashed:
    case model::UnderlineType::DashSmallGap: return {LineStyle::Dashed, false};
    case model::UnderlineType::DashDotted: return {LineStyle::DashDotted, false};
    case model::UnderlineType::DashDotDotted: return {LineStyle::DashDotDotted, false};
    case model::UnderlineType::Double: return {LineStyle::Double, false};
    case model::UnderlineType::HeavyWave: return {LineStyle::Wave, true};
    case model::UnderlineType::LongDashed: return {LineStyle::LongDashed, false};
    case model::UnderlineType::ThickSingle: return {LineStyle::Solid, true};
    case model::UnderlineType::ThickDotted: return {LineStyle::Dotted, true};
    case model::UnderlineType::ThickDashed: return {LineStyle::Dashed, true};
    case model::UnderlineType::ThickDashDotted: return {LineStyle::DashDotted, true};
    case model::UnderlineType::ThickDashDotDotted: return {LineStyle::DashDotDotted, true};
    case model::UnderlineType::ThickLongDashed: return {LineStyle::LongDashed, true};
    case model::UnderlineType::DoubleWave: return {LineStyle::DoubleWave, false};
    case model::UnderlineType::Wave: return {LineStyle::Wave, false};
    }
    return {};
}

/// How a cell border is drawn; the compound and art styles as a solid line of their whole width.
LineStyle borderLineStyle(model::BorderLineStyle style) noexcept
{
    switch (style) {
    case model::BorderLineStyle::Double: return LineStyle::Double;
    case model::BorderLineStyle::Dotted: return LineStyle::Dotted;
    case model::BorderLineStyle::Dashed:
    case model::BorderLineStyle::DashSmallGap: return LineStyle::Dashed;
    case model::BorderLineStyle::DotDash: return LineStyle::DashDotted;
    case model::BorderLineStyle::DotDotDash: return LineStyle::DashDotDotted;
    case model::BorderLineStyle::Wave: return LineStyle::Wave;
    case model::BorderLineStyle::DoubleWave: return LineStyle::DoubleWave;
    default: return LineStyle::Solid;
    }
}

LineLook strikeoutLook(uint8_t style) noexcept
{
    return {static_cast<model::StrikeoutType>(style) == model::StrikeoutType::Double ? LineStyle::Double : LineStyle::Solid,
            false};
}

} // namespace

PagePainter::PagePainter(const model::PieceTable& pieceTable, const IFontMeasurer& measurer, int32_t unitsPerInch) noexcept
    : pieceTable_(pieceTable), measurer_(measurer), unitsPerInch_(unitsPerInch)
{
}

void PagePainter::paint(const Page& page, ILayoutPainter& target) const
{
    GlyphRunBatcher painter(target);
    const PageNumbers numbers = pageNumbersOf(page);
    painter.beginPage({page.bounds.width, page.bounds.height});
    paintFloatingObjects(page, true, painter);
    for (const std::optional<HeaderFooterArea>* headerFooter : {&page.header, &page.footer}) {
        if (*headerFooter && (*headerFooter)->pieceTable != nullptr) {
            const HeaderFooterArea& story = **headerFooter;
            PagePainter(*story.pieceTable, measurer_, unitsPerInch_).paintAreas(story.shadings, std::span(&story.area, 1), numbers, painter);
        }
    }
    paintAreas(page.shadings, page.areas, numbers, painter);
    for (const ParagraphFrameArea& frame : page.frames)
        paintAreas({}, std::span(&frame.area, 1), numbers, painter);
    for (const LineNumberBox& number : page.lineNumbers)
        paintLineNumber(number, painter);
    paintFloatingObjects(page, false, painter);
    painter.endPage();
}

void PagePainter::paintAreas(std::span<const ParagraphShading> shadings, std::span<const PageArea> areas, const PageNumbers& numbers,
                             ILayoutPainter& painter) const
{
    const auto eachCell = [&](auto paintCell) {
        for (const PageArea& area : areas) {
            for (const Column& column : area.columns) {
                for (const TableCellArea& cell : column.tableCells)
                    paintCell(cell);
            }
        }
    };
    eachCell([&](const TableCellArea& cell) {
        if (model::isValidColor(cell.background))
            painter.fillRectangle(cell.bounds, cell.background);
    });
    for (const ParagraphShading& shading : shadings) {
        if (model::isValidColor(shading.color))
            painter.fillRectangle(shading.bounds, shading.color);
    }
    const auto eachRow = [&](auto paintRow) {
        for (const PageArea& area : areas) {
            for (const Column& column : area.columns) {
                for (const Row& row : column.rows)
                    paintRow(row, column);
            }
        }
    };
    eachRow([&](const Row& row, const Column&) { paintRowBackground(row, painter); });
    eachRow([&](const Row& row, const Column& column) { paintRowContent(row, column, numbers, painter); });
    eachRow([&](const Row& row, const Column&) { paintRowLines(row, painter); });
    eachCell([&](const TableCellArea& cell) { paintCellBorders(cell, painter); });
}

void PagePainter::paintCellBorders(const TableCellArea& cell, ILayoutPainter& painter) const
{
    // Each line is centred on the cell's edge, so that neighbours sharing an edge draw it once
    // over the other.
    const model::Rectangle& bounds = cell.bounds;
    const auto draw = [&](const TableCellBorderLine& line, const model::Rectangle& where) {
        if (line.isDrawn())
            painter.drawLine(where, drawableColor(line.color), borderLineStyle(line.style));
    };
    const int32_t right = bounds.x + bounds.width;
    const int32_t bottom = bounds.y + bounds.height;
    draw(cell.top, {bounds.x, bounds.y - cell.top.width / 2, bounds.width, cell.top.width});
    draw(cell.bottom, {bounds.x, bottom - cell.bottom.width / 2, bounds.width, cell.bottom.width});
    draw(cell.left, {bounds.x - cell.left.width / 2, bounds.y, cell.left.width, bounds.height});
    draw(cell.right, {right - cell.right.width / 2, bounds.y, cell.right.width, bounds.height});
}

void PagePainter::paintLineNumber(const LineNumberBox& number, ILayoutPainter& painter) const
{
    const std::string digits = std::to_string(number.number);
    Box box;
    box.bounds = number.bounds;
    box.fontIndex = number.fontIndex;
    paintText(std::u16string(digits.begin(), digits.end()), box, number.baseline, kAutomaticColor, painter);
}

void PagePainter::paintTextBox(const Page& page, const FloatingObjectBox& object, ILayoutPainter& painter) const
{
    for (const TextBoxArea& box : page.textBoxes) {
        if (box.anchorRunIndex == object.anchorRunIndex && box.content.pieceTable != nullptr) {
            PagePainter(*box.content.pieceTable, measurer_, unitsPerInch_)
                .paintAreas(box.content.shadings, std::span(&box.content.area, 1), pageNumbersOf(page), painter);
        }
    }
}

void PagePainter::paintFloatingObjects(const Page& page, bool behindText, ILayoutPainter& painter) const
{
    for (const FloatingObjectBox& object : page.floatingObjects) {
        if (object.isBehindDoc != behindText || object.anchorRunIndex.value() < 0 || object.anchorRunIndex.value() >= pieceTable_.runCount())
            continue;
        const auto* anchor = dynamic_cast<const model::FloatingObjectAnchorRun*>(&pieceTable_.run(object.anchorRunIndex));
        if (anchor == nullptr)
            continue;
        if (anchor->content().kind() == model::ObjectContentKind::TextBox) {
            paintTextBox(page, object, painter);
            continue;
        }
        if (anchor->content().kind() != model::ObjectContentKind::Picture)
            continue;
        const auto& picture = static_cast<const model::PictureFloatingObjectContent&>(anchor->content());
        painter.drawImage(object.contentBounds, picture.image().image());
    }
}

std::u16string PagePainter::boxText(const FormatterPosition& start, const FormatterPosition& end) const
{
    std::u16string text;
    const int32_t runCount = pieceTable_.runCount();
    const int32_t first = std::max(start.runIndex.value(), 0);
    const int32_t last = std::min(end.runIndex.value(), runCount - 1);
    for (int32_t index = first; index <= last; ++index) {
        const model::TextRunBase& run = pieceTable_.run(RunIndex(index));
        const int32_t from = index == start.runIndex.value() ? std::max(start.offset, 0) : 0;
        const int32_t to = index == end.runIndex.value() ? std::min(end.offset, run.length() - 1) : run.length() - 1;
        if (from <= to)
            pieceTable_.textBuffer().appendTo(text, run.startIndex() + from, to - from + 1);
    }
    return text;
}

void PagePainter::paintRowBackground(const Row& row, ILayoutPainter& painter) const
{
    for (const ExtendedBox& extended : row.extendedBoxes) {
        if (extended.kind == ExtendedBoxKind::Highlight && model::isValidColor(extended.color))
            painter.fillRectangle(extended.bounds, extended.color);
    }
}

void PagePainter::paintRowContent(const Row& row, const Column& column, const PageNumbers& numbers, ILayoutPainter& painter) const
{
    if (row.numberingListBox && row.numberingListBox->bounds.width > 0
        && row.paragraphIndex.value() >= 0 && row.paragraphIndex.value() < pieceTable_.paragraphCount()) {
        const model::Paragraph& paragraph = pieceTable_.paragraph(row.paragraphIndex);
        paintText(pieceTable_.numberingListText(paragraph), *row.numberingListBox, rowBaseline(row), markerColor(paragraph),
                  painter);
    }
    for (const Box& box : row.boxes)
        paintBox(box, row, column, numbers, painter);
}

model::AlphaColor PagePainter::markerColor(const model::Paragraph& paragraph) const
{
    // A list marker wears its paragraph mark's formatting with its level's own over it.
    model::AlphaColor color = pieceTable_.mergedCharacterFormatting(paragraph.lastRunIndex()).foreColor();
    const model::DocumentModel& document = pieceTable_.documentModel();
    const model::ListLevel* level = document.numbering().listLevel(paragraph.numberingListIndex(), paragraph.listLevelIndex());
    if (level != nullptr && level->characterPropertiesIndex > 0) {
        const model::CharacterFormattingBase& own = document.cache().characterFormattingCache()[level->characterPropertiesIndex];
        if (own.uses(model::UsedCharacterFormattingOption::UseForeColor))
            color = own.info().foreColor();
    }
    return drawableColor(color);
}

void PagePainter::paintBox(const Box& box, const Row& row, const Column& column, const PageNumbers& numbers, ILayoutPainter& painter) const
{
    if (box.bounds.width <= 0)
        return;
    const RunIndex runIndex = box.startPos.runIndex;
    if (runIndex.value() < 0 || runIndex.value() >= pieceTable_.runCount())
        return;
    const model::CharacterFormattingInfo& formatting = pieceTable_.mergedCharacterFormatting(runIndex);
    if (formatting.hidden())
        return;
    const model::AlphaColor color = drawableColor(formatting.foreColor());
    int32_t baseline = rowBaseline(row);
    const FontInfo& font = measurer_.fontInfo(box.fontIndex);
    if (formatting.script() == model::CharacterFormattingScript::Superscript)
        baseline += font.superscriptOffset;
    else if (formatting.script() == model::CharacterFormattingScript::Subscript)
        baseline += font.subscriptOffset;

    switch (box.kind) {
    case BoxKind::Text:
    case BoxKind::SpecialText: // field code marks, laid out only while the code is shown
        paintText(boxText(box.startPos, box.endPos), box, baseline, color, painter);
        return;
    case BoxKind::LayoutDependentText:
        if (isNoteReference(pieceTable_, runIndex))
            paintText(noteReferenceText(pieceTable_, runIndex, box.noteNumber), box, baseline, color, painter);
        else if (isPageField(pieceTable_, runIndex))
            paintText(pageFieldText(pieceTable_, runIndex, numbers), box, baseline, color, painter);
        else
            paintText(boxText(box.startPos, box.endPos), box, baseline, color, painter);
        return;
    case BoxKind::Hyphen:
        paintText(u"-", box, baseline, color, painter);
        return;
    case BoxKind::TabSpace:
        paintLeader(box, row, column, baseline, color, painter);
        return;
    case BoxKind::InlinePicture:
        paintPicture(box, rowBaseline(row), painter);
        return;
    // Breaks and marks show nothing in print; list markers come from the row's own numbering
    // box; floating objects, frames and line numbers are placed apart from the rows.
    case BoxKind::SingleSpace:
    case BoxKind::Space:
    case BoxKind::LineBreak:
    case BoxKind::PageBreak:
    case BoxKind::ColumnBreak:
    case BoxKind::ParagraphMark:
    case BoxKind::SectionMark:
    case BoxKind::Separator:
    case BoxKind::InlineCustomObject:
    case BoxKind::FloatingObjectAnchor:
    case BoxKind::ParagraphFrame:
    case BoxKind::NumberingList:
    case BoxKind::NumberingListWithSeparator:
    case BoxKind::LineNumber:
        return;
    }
}

void PagePainter::paintText(std::u16string_view text, const Box& box, int32_t baseline, model::AlphaColor color,
                            ILayoutPainter& painter) const
{
    if (text.empty())
        return;
    for (const GlyphRun& run : measurer_.glyphRuns(box.fontIndex, text)) {
        if (!run.glyphIndices.empty())
            painter.drawGlyphRun(run, {box.bounds.x, baseline}, color);
    }
}

void PagePainter::paintLeader(const Box& box, const Row& row, const Column& column, int32_t baseline,
                              model::AlphaColor color, ILayoutPainter& painter) const
{
    if (box.leaderCount <= 0 || row.paragraphIndex.value() < 0 || row.paragraphIndex.value() >= pieceTable_.paragraphCount())
        return;
    // The tab stop a tab box ends at is the first one at or after its right edge: a left tab ends
    // exactly there, the aligned kinds before it by the text they align.
    const model::TabFormattingInfo tabs = pieceTable_.mergedTabs(pieceTable_.paragraph(row.paragraphIndex));
    const int64_t tabEnd = static_cast<int64_t>(box.bounds.x) + box.bounds.width;
    char16_t character = 0;
    for (int32_t index = 0; index < tabs.count(); ++index) {
        const model::TabInfo& tab = tabs[index];
        const int64_t position = column.bounds.x + static_cast<int64_t>(tab.position) * unitsPerInch_ / 1440;
        if (!tab.deleted && position >= tabEnd) {
            character = leaderCharacter(tab.leader);
            break;
        }
    }
    // Line leaders are drawn as underscores unless the final pass made them an underline already.
    if (character == 0 || (character == u'_' && isUnderlined(row, box)))
        return;
    const std::u16string leader(static_cast<size_t>(std::min(box.leaderCount, kMaxLeaderCharacters)), character);
    // The leader ends where the tab does, so that it meets the text after it.
    Box placed = box;
    placed.bounds.x = box.bounds.x + std::max(0, box.bounds.width - measurer_.textWidth(box.fontIndex, leader));
    paintText(leader, placed, baseline, color, painter);
}

void PagePainter::paintPicture(const Box& box, int32_t baseline, ILayoutPainter& painter) const
{
    const model::TextRunBase& run = pieceTable_.run(box.startPos.runIndex);
    if (run.kind() != model::RunKind::InlinePicture)
        return;
    const model::OfficeImageReference* image = static_cast<const model::InlinePictureRun&>(run).image();
    if (image == nullptr)
        return;
    // A picture stands on the baseline: all of its height is ascent.
    painter.drawImage({box.bounds.x, baseline - box.bounds.height, box.bounds.width, box.bounds.height}, image->image());
}

void PagePainter::paintRowLines(const Row& row, ILayoutPainter& painter) const
{
    for (const ExtendedBox& extended : row.extendedBoxes) {
        LineLook look;
        if (extended.kind == ExtendedBoxKind::Underline)
            look = underlineLook(extended.style);
        else if (extended.kind == ExtendedBoxKind::Strikeout)
            look = strikeoutLook(extended.style);
        else
            continue;
        model::Rectangle bounds = extended.bounds;
        if (look.thick) {
            bounds.y -= bounds.height / 2;
            bounds.height *= 2;
        }
        painter.drawLine(bounds, drawableColor(extended.color), look.style);
    }
}

} // namespace velmo::layout
