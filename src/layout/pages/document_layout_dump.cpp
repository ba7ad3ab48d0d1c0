/*
 * Turns a laid-out document into text for inspection: a plain dump with one line per row, and a
 * JSON dump. Both walk each page's areas, columns and rows in order. A row's text is built by
 * rowText, which joins boxText for each box; boxText reads characters from the piece table's text
 * buffer at the run's start plus the box's offsets. Rows of a header or footer are read against
 * that story's own piece table, and main-story rows against the one passed in. The JSON helpers
 * append to one shared output string, and the callers add the commas between elements.
 */
#include "layout/pages/document_layout_dump.h"

#include "core/unicode_text.h"
#include "layout/formatter/note_reference_text.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model/tables/table_cells_manager.h"

#include <cstdio>
#include <span>
#include <utility>

namespace velmo::layout {
namespace {

[[nodiscard]] const char* kindName(BoxKind kind) noexcept
{
    switch (kind) {
    case BoxKind::Text: return "Text";
    case BoxKind::SpecialText: return "SpecialText";
    case BoxKind::LayoutDependentText: return "LayoutDependentText";
    case BoxKind::SingleSpace: return "SingleSpace";
    case BoxKind::Space: return "Space";
    case BoxKind::TabSpace: return "TabSpace";
    case BoxKind::LineBreak: return "LineBreak";
    case BoxKind::PageBreak: return "PageBreak";
    case BoxKind::ColumnBreak: return "ColumnBreak";
    case BoxKind::ParagraphMark: return "ParagraphMark";
    case BoxKind::SectionMark: return "SectionMark";
    case BoxKind::Separator: return "Separator";
    case BoxKind::Hyphen: return "Hyphen";
    case BoxKind::InlinePicture: return "InlinePicture";
    case BoxKind::InlineCustomObject: return "InlineCustomObject";
    case BoxKind::FloatingObjectAnchor: return "FloatingObjectAnchor";
    case BoxKind::ParagraphFrame: return "ParagraphFrame";
    case BoxKind::NumberingList: return "NumberingList";
    case BoxKind::NumberingListWithSeparator: return "NumberingListWithSeparator";
    case BoxKind::LineNumber: return "LineNumber";
    }
    // Reached only for a value outside the listed enumerators; it falls back to "Text" so the dump
    // never holds a null name.
    return "Text";
}

[[nodiscard]] const char* alignmentName(model::ParagraphAlignment alignment) noexcept
{
    switch (alignment) {
    case model::ParagraphAlignment::Left: return "left";
    case model::ParagraphAlignment::Right: return "right";
    case model::ParagraphAlignment::Center: return "center";
    case model::ParagraphAlignment::Justify: return "justify";
    }
    // Same fallback for an alignment value outside the four listed ones.
    return "left";
}

/// Text with its control characters spelled out, for one-line dumps.
[[nodiscard]] std::string visibleText(std::u16string_view text)
{
    std::u16string shown;
    shown.reserve(text.size());
    // Tabs become a backslash and "t". Any other character below 0x20 is spelled out in hex: 0x0B,
    // for example, becomes "\x0B". All other characters pass through unchanged, and the whole
    // string is converted to UTF-8 once at the end.
    for (const char16_t c : text) {
        if (c == u'\t') {
            shown += u"\\t";
        } else if (c < 0x20) {
            char hex[8];
            // The escape takes four characters plus the terminator, which fits the 8-byte buffer
            // for any value below 0x20.
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            for (const char* p = hex; *p; ++p)
                shown += static_cast<char16_t>(*p);
        } else {
            shown += c;
        }
    }
    return core::utf16ToUtf8(shown);
}

void appendJsonString(std::string& out, std::u16string_view text)
{
    // Plain characters collect in UTF-16 and go to `out` as UTF-8 in batches. Escapes are written
    // straight to `out`, so the pending batch must be flushed first to keep the characters in
    // order.
    out += '"';
    std::u16string plain;
    const auto flush = [&] {
        out += core::utf16ToUtf8(plain);
        plain.clear();
    };
    for (const char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            plain += u'\\';
            plain += c;
        } else if (c < 0x20) {
            flush();
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            plain += c;
        }
    }
    // Flushes the characters after the last escape, or all of them when the text had no escape.
    flush();
    out += '"';
}

void appendRectangle(std::string& out, const model::Rectangle& bounds)
{
    // Writes only the four key/value pairs, without braces, so each caller wraps them in an object
    // of its own.
    out += "\"x\":" + std::to_string(bounds.x) + ",\"y\":" + std::to_string(bounds.y) + ",\"width\":" + std::to_string(bounds.width)
        + ",\"height\":" + std::to_string(bounds.height);
}

void appendBox(std::string& out, const Box& box, std::u16string_view text)
{
    out += "{\"kind\":\"";
    out += kindName(box.kind);
    out += "\",";
    appendRectangle(out, box.bounds);
    out += ",\"text\":";
    appendJsonString(out, text);
    out += '}';
}

void appendRow(std::string& out, const model::PieceTable& pieceTable, const Row& row)
{
    const model::Paragraph& paragraph = pieceTable.paragraph(row.paragraphIndex);
    out += "{\"paragraph\":" + std::to_string(row.paragraphIndex.value()) + ',';
    appendRectangle(out, row.bounds);
    // The baseline is given from the page's top: a row at y 1000 with a baseLineOffset of 220
    // gives 1220.
    out += ",\"baseline\":" + std::to_string(row.bounds.y + row.baseLineOffset);
    out += ",\"alignment\":\"";
    out += alignmentName(pieceTable.mergedParagraphFormatting(paragraph).alignment());
    out += "\",\"inTable\":";
    out += pieceTable.tableCellsManager().isInCell(row.paragraphIndex) ? "true" : "false";
    out += ",\"firstRow\":";
    out += row.has(RowProcessingFlag::FirstParagraphRow) ? "true" : "false";
    out += ",\"lastRow\":";
    out += row.has(RowProcessingFlag::LastParagraphRow) ? "true" : "false";
    out += ",\"text\":";
    appendJsonString(out, rowText(pieceTable, row));
    out += ",\"boxes\":[";
    bool firstBox = true;
    // The numbering-list box goes first, with the paragraph's list text. firstBox then makes the
    // first ordinary box start with a comma.
    if (row.numberingListBox) {
        appendBox(out, *row.numberingListBox, pieceTable.numberingListText(paragraph));
        firstBox = false;
    }
    for (const Box& box : row.boxes) {
        if (!firstBox)
            out += ',';
        firstBox = false;
        appendBox(out, box, boxText(pieceTable, box));
    }
    out += "]}";
}

/// The rows of `areas`, comma-separated.
void appendRows(std::string& out, const model::PieceTable& pieceTable, std::span<const PageArea> areas)
{
    bool firstRow = true;
    for (const PageArea& area : areas) {
        for (const Column& column : area.columns) {
            for (const Row& row : column.rows) {
                if (!firstRow)
                    out += ',';
                firstRow = false;
                appendRow(out, pieceTable, row);
            }
        }
    }
}

} // namespace

std::u16string boxText(const model::PieceTable& pieceTable, const Box& box)
{
    switch (box.kind) {
    case BoxKind::Hyphen: return u"-";
    case BoxKind::ParagraphMark:
    case BoxKind::SectionMark:
    case BoxKind::NumberingList:
    case BoxKind::NumberingListWithSeparator:
    case BoxKind::LineNumber:
    case BoxKind::FloatingObjectAnchor:
    case BoxKind::ParagraphFrame: return {};
    default: break;
    }
    std::u16string text;
    // A box that spans more than one run, or whose end lies before its start, yields empty text.
    if (box.startPos.runIndex != box.endPos.runIndex || box.endPos.offset < box.startPos.offset)
        return text;
    // Note references show the number stored on the box rather than the characters in the buffer.
    if (box.kind == BoxKind::LayoutDependentText && isNoteReference(pieceTable, box.startPos.runIndex))
        return noteReferenceText(pieceTable, box.startPos.runIndex, box.noteNumber);
    const model::TextRunBase& run = pieceTable.run(box.startPos.runIndex);
    const model::ChunkedStringBuilder& buffer = pieceTable.textBuffer();
    // Box ends are inclusive and are clamped to the run's last character. For a box with offsets 0
    // to 4 in a run of length 3, last is 2, so the loop reads offsets 0, 1 and 2.
    const int32_t last = std::min(box.endPos.offset, run.length() - 1);
    for (int32_t offset = box.startPos.offset; offset <= last; ++offset)
        text += buffer.at(run.startIndex() + offset);
    return text;
}

std::u16string rowText(const model::PieceTable& pieceTable, const Row& row)
{
    std::u16string text;
    for (const Box& box : row.boxes)
        text += boxText(pieceTable, box);
    // Optional hyphens are dropped from the row's text. Where a row breaks at one, its Hyphen box
    // supplies the "-" instead.
    std::erase(text, model::kOptionalHyphen);
    return text;
}

std::string dumpLayoutText(const DocumentLayout& layout, const model::PieceTable& pieceTable)
{
    std::string out;
    for (size_t pageIndex = 0; pageIndex < layout.pages.size(); ++pageIndex) {
        const Page& page = layout.pages[pageIndex];
        const auto dumpRows = [&](const model::PieceTable& story, const char* part, std::span<const PageArea> areas) {
            for (const PageArea& area : areas) {
                for (const Column& column : area.columns) {
                    for (const Row& row : column.rows) {
                        // Page numbers in the dump count from 1, while pageIndex counts from 0.
                        out += "page " + std::to_string(pageIndex + 1) + part + " y " + std::to_string(row.bounds.y) + " x "
                            + std::to_string(row.bounds.x) + " h " + std::to_string(row.bounds.height) + " |"
                            + visibleText(rowText(story, row)) + "|\n";
                    }
                }
            }
        };
        // The header's single area is wrapped in a one-element span so that it goes through the
        // same row loop as the page's areas. A header without a story is skipped.
        if (page.header && page.header->pieceTable)
            dumpRows(*page.header->pieceTable, " header", std::span(&page.header->area, 1));
        dumpRows(pieceTable, "", page.areas);
        if (page.footer && page.footer->pieceTable)
            dumpRows(*page.footer->pieceTable, " footer", std::span(&page.footer->area, 1));
    }
    return out;
}

std::string dumpLayoutJson(const DocumentLayout& layout, const model::PieceTable& pieceTable)
{
    std::string out = "{\"unitsPerInch\":" + std::to_string(layout.unitsPerInch) + ",\"pages\":[";
    bool firstPage = true;
    for (const Page& page : layout.pages) {
        if (!firstPage)
            out += ',';
        firstPage = false;
        // Only the page's size is written. Row coordinates are already relative to the page's
        // top-left corner.
        out += "{\"width\":" + std::to_string(page.bounds.width) + ",\"height\":" + std::to_string(page.bounds.height) + ",\"rows\":[";
        appendRows(out, pieceTable, page.areas);
        out += ']';
        // Each pair holds the key name and a pointer to the page's optional area, so headers and
        // footers share one body. An absent area, or one without a piece table, writes no key at
        // all.
        for (const auto& [name, headerFooter] : {std::pair{"header", &page.header}, std::pair{"footer", &page.footer}}) {
            if (!*headerFooter || (*headerFooter)->pieceTable == nullptr)
                continue;
            const HeaderFooterArea& story = **headerFooter;
            out += ",\"";
            out += name;
            out += "\":{";
            appendRectangle(out, story.area.bounds);
            out += ",\"rows\":[";
            appendRows(out, *story.pieceTable, std::span(&story.area, 1));
            out += "]}";
        }
        // The "lineNumbers" key is written only when the page has line numbers. Only each number
        // and its bounds are written; the baseline and font index are left out.
        if (!page.lineNumbers.empty()) {
            out += ",\"lineNumbers\":[";
            for (size_t index = 0; index < page.lineNumbers.size(); ++index) {
                const LineNumberBox& number = page.lineNumbers[index];
                out += index == 0 ? "{" : ",{";
                out += "\"number\":" + std::to_string(number.number) + ',';
                appendRectangle(out, number.bounds);
                out += '}';
            }
            out += ']';
        }
        out += '}';
    }
    // The closing brackets end the pages array and the top-level object, followed by a trailing
    // newline.
    out += "]}\n";
    return out;
}

} // namespace velmo::layout
