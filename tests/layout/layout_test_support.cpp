#include "layout/layout_test_support.h"

#include "core/unicode_text.h"
#include "support/single_column_page.h"

namespace velmo::layout::testing {
namespace {

[[nodiscard]] std::string boxLine(const model::PieceTable& story, const Box& box, const char* kind)
{
    std::string text = core::utf16ToUtf8(boxText(story, box));
    for (size_t at = 0; (at = text.find('\t', at)) != std::string::npos;)
        text.replace(at, 1, "\\t");
    std::string line = std::string("    ") + kind + " x " + std::to_string(box.bounds.x) + " w " + std::to_string(box.bounds.width);
    if (box.leaderCount >= 0)
        line += " leaders " + std::to_string(box.leaderCount);
    return line + (text.empty() ? "" : " '" + text + "'") + "\n";
}

[[nodiscard]] const char* shortKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Text: return "text";
    case BoxKind::SingleSpace:
    case BoxKind::Space: return "space";
    case BoxKind::TabSpace: return "tab";
    case BoxKind::LineBreak: return "line-break";
    case BoxKind::PageBreak: return "page-break";
    case BoxKind::ColumnBreak: return "column-break";
    case BoxKind::ParagraphMark: return "mark";
    case BoxKind::SectionMark: return "section-mark";
    case BoxKind::Hyphen: return "hyphen";
    case BoxKind::NumberingList:
    case BoxKind::NumberingListWithSeparator: return "number";
    default: return "other";
    }
}

} // namespace

std::string LayoutFixture::dump(const IHyphenationService* hyphenation)
{
    const DocumentLayout layout = layOut(hyphenation);
    std::string out;
    for (size_t pageIndex = 0; pageIndex < layout.pages.size(); ++pageIndex) {
        for (const Row& row : allRows(layout.pages[pageIndex])) {
            DocumentLayout single;
            single.pages.resize(pageIndex + 1);
            velmo::testing::singleColumn(single.pages[pageIndex]).rows.push_back(row);
            out += dumpLayoutText(single, story());
            if (row.lineNumber > 0)
                out += "    line number " + std::to_string(row.lineNumber) + "\n";
            if (row.numberingListBox)
                out += boxLine(story(), *row.numberingListBox, "number");
            for (const Box& box : row.boxes)
                out += boxLine(story(), box, shortKind(box.kind));
        }
    }
    return out;
}

} // namespace velmo::layout::testing
