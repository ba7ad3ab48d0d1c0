// libFuzzer entry: any bytes make a document (text with spaces, tabs, breaks and dashes, font
// sizes, indents, line spacing, tab stops, page size) that lays out with the fixed-metrics font
// into rows that are never empty and give back every paragraph's text.
#include "layout/fonts/fixed_font_measurer.h"
#include "layout/hyphenation/hyphenation_service.h"
#include "layout/pages/document_formatter.h"
#include "layout/pages/document_layout_dump.h"
#include "model/document_model.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"
#include "model/styles/tab_properties.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace velmo;

/// Reads small numbers off the input; zeros once it is used up.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    [[nodiscard]] bool atEnd() const noexcept { return position_ >= size_; }
    [[nodiscard]] uint32_t next() noexcept { return atEnd() ? 0 : data_[position_++]; }
    [[nodiscard]] int32_t below(int32_t bound) noexcept { return static_cast<int32_t>((next() << 8 | next()) % static_cast<uint32_t>(bound)); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

constexpr size_t kMaxInput = 4096;

/// Offers a break after every fourth character of a word.
class EveryFourthCharacterHyphenator final : public layout::IHyphenationService {
public:
    [[nodiscard]] std::vector<int32_t> hyphenate(std::u16string_view word) const override
    {
        std::vector<int32_t> positions;
        for (int32_t at = 4; at < static_cast<int32_t>(word.size()); at += 4)
            positions.push_back(at);
        return positions;
    }
};
constexpr int32_t kMaxParagraphs = 16;

std::vector<std::u16string> readParagraphs(ByteReader& reader)
{
    std::vector<std::u16string> paragraphs(1);
    const int32_t length = reader.below(1500);
    for (int32_t i = 0; i < length && !reader.atEnd(); ++i) {
        std::u16string& text = paragraphs.back();
        const uint32_t byte = reader.next();
        switch (byte % 20) {
        case 0: text += u' '; break;
        case 1: text += u'\t'; break;
        case 2: text += u'\v'; break;
        case 3: text += u'\f'; break;
        case 4: text += u'\x000E'; break;
        case 5: text += u'-'; break;
        case 6: text += u"\u2014"; break;
        case 7: text += u"\U0001F600"; break;
        case 8: text += u"\u00A0"; break;
        case 10: text += u'\x001F'; break;
        case 9:
            if (static_cast<int32_t>(paragraphs.size()) < kMaxParagraphs)
                paragraphs.emplace_back();
            break;
        default: text += static_cast<char16_t>(u'a' + byte % 26);
        }
    }
    return paragraphs;
}

void formatParagraph(model::PieceTable& story, ParagraphIndex index, ByteReader& reader)
{
    const model::Paragraph& paragraph = story.paragraph(index);
    const int32_t lineSpacingType = reader.below(6);
    const float lineSpacing = lineSpacingType == 3 ? 0.25f * static_cast<float>(1 + reader.below(16)) : static_cast<float>(reader.below(2000));
    const int32_t left = reader.below(4000) - 500;
    const int32_t right = reader.below(4000) - 500;
    const int32_t firstType = reader.below(3);
    const int32_t first = reader.below(2000);
    const int32_t before = reader.below(1000);
    const int32_t after = reader.below(1000);
    const bool contextual = reader.below(2) == 1;
    const bool pageBreakBefore = reader.below(8) == 0;
    story.applyParagraphFormatting(paragraph.logPosition(), paragraph.length(), model::ParagraphFormattingModifier([&](model::ParagraphProperties& p) {
        p.setLineSpacingType(static_cast<model::ParagraphLineSpacing>(lineSpacingType));
        p.setLineSpacing(lineSpacing);
        p.setLeftIndent(left);
        p.setRightIndent(right);
        p.setFirstLineIndentType(static_cast<model::ParagraphFirstLineIndent>(firstType));
        p.setFirstLineIndent(first);
        p.setSpacingBefore(before);
        p.setSpacingAfter(after);
        p.setContextualSpacing(contextual);
        p.setPageBreakBefore(pageBreakBefore);
    }));
    model::TabFormattingInfo tabs;
    for (int32_t count = reader.below(4); count > 0; --count) {
        model::TabInfo tab;
        tab.position = reader.below(8000);
        tab.alignment = static_cast<model::TabAlignmentType>(reader.below(4));
        tab.leader = static_cast<model::TabLeaderType>(reader.below(7));
        tabs.add(tab);
    }
    model::TabProperties(story.paragraph(index)).setInfo(tabs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader reader(data, std::min(size, kMaxInput));
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    const std::vector<std::u16string> paragraphs = readParagraphs(reader);
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        if (index > 0)
            story.insertParagraph(story.documentEndLogPosition());
        story.insertText(story.documentEndLogPosition(), paragraphs[index]);
    }
    const int32_t end = story.documentEndLogPosition().value();
    for (int32_t change = reader.below(6); change > 0; --change) {
        const int32_t start = reader.below(end + 1);
        story.applyCharacterFormatting(DocumentLogPosition(start), 1 + reader.below(end - start + 1),
                                       model::doubleFontSizeModifier(1 + reader.below(400)));
    }
    for (ParagraphIndex index(0); index.value() < story.paragraphCount(); ++index)
        formatParagraph(story, index, reader);
    const int32_t pageWidth = 100 + reader.below(20000);
    const int32_t pageHeight = 100 + reader.below(20000);
    const int32_t margin = reader.below(3000);
    model::Section& section = document.section(SectionIndex(0));
    section.changePage([&](model::PageInfo& page) {
        page.width = pageWidth;
        page.height = pageHeight;
    });
    section.changeMargins([&](model::MarginsInfo& margins) { margins.left = margins.right = margins.top = margins.bottom = margin; });
    const int32_t defaultTabWidth = reader.below(1500) - 100;
    const bool hyphenate = reader.below(2) == 1;
    document.changeDocumentInfo([&](model::DocumentInfo& info) {
        info.defaultTabWidth = defaultTabWidth;
        info.hyphenateDocument = hyphenate;
    });

    layout::FixedFontMeasurer measurer;
    const EveryFourthCharacterHyphenator hyphenator;
    layout::DocumentFormatter formatter(document, measurer, &hyphenator);
    const layout::DocumentLayout& laidOut = formatter.format();
    std::vector<std::u16string> texts(static_cast<size_t>(story.paragraphCount()));
    for (const layout::Page& page : laidOut.pages) {
        layout::forEachRow(page, [&](const layout::Row& row) {
            if (row.boxes.empty())
                std::abort();
            for (const layout::Box& box : row.boxes) {
                if (box.kind != layout::BoxKind::Hyphen)
                    texts[static_cast<size_t>(row.paragraphIndex.value())] += layout::boxText(story, box);
            }
        });
    }
    for (ParagraphIndex index(0); index.value() < story.paragraphCount(); ++index) {
        const model::Paragraph& paragraph = story.paragraph(index);
        std::u16string expected;
        for (RunIndex run = paragraph.firstRunIndex(); run < paragraph.lastRunIndex(); ++run)
            expected += story.runText(run);
        if (texts[static_cast<size_t>(index.value())] != expected)
            std::abort();
    }
    return 0;
}
