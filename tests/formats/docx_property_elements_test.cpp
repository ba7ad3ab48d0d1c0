// The table-driven property elements of "rPr", "pPr", "trPr" and "tcPr": each is read into the
// model (the dump shows it), written back as the writer spells it, and read back the same.
#include "formats/docx/open_xml_property_elements.h"
#include "formats/docx_test_support.h"
#include "formats/zip/zip_stream_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmo::formats {
namespace {

using testing::loadDocx;
using testing::makeDocx;
using testing::saveDocx;

enum class ContainerKind { Run, Paragraph, Row, Cell };

/// A main story whose one element of `container` holds `element`.
std::string bodyWith(ContainerKind container, const std::string& element)
{
    const std::string run = "<w:r><w:t>x</w:t></w:r>";
    const std::string grid = R"(<w:tblGrid><w:gridCol w:w="1000"/><w:gridCol w:w="1000"/><w:gridCol w:w="1000"/></w:tblGrid>)";
    switch (container) {
    case ContainerKind::Run: return "<w:p><w:r><w:rPr>" + element + "</w:rPr><w:t>x</w:t></w:r></w:p>";
    case ContainerKind::Paragraph: return "<w:p><w:pPr>" + element + "</w:pPr>" + run + "</w:p>";
    case ContainerKind::Row:
        return "<w:tbl>" + grid + "<w:tr><w:trPr>" + element + "</w:trPr><w:tc><w:p>" + run + "</w:p></w:tc></w:tr></w:tbl><w:p/>";
    case ContainerKind::Cell:
        return "<w:tbl>" + grid + "<w:tr><w:tc><w:tcPr>" + element + "</w:tcPr><w:p>" + run + "</w:p></w:tc></w:tr></w:tbl><w:p/>";
    }
    return {};
}

std::string documentXml(const std::vector<uint8_t>& package)
{
    const ZIPStreamReader reader(package);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(reader.extract("word/document.xml", bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(DocxPropertyElementsTest, EachElementIsReadWrittenAndReadBack)
{
    using enum ContainerKind;
    const struct Case {
        const char* name;
        ContainerKind container;
        const char* element;
        const char* dump; // empty where the dump does not show the property
        const char* written;
    } cases[] = {
        {"bold", Run, "<w:b/>", " bold", R"(<w:b w:val="1"/>)"},
        {"italic off", Run, R"(<w:i w:val="0"/>)", "", R"(<w:i w:val="0"/>)"},
        {"capitals", Run, R"(<w:caps w:val="true"/>)", " allcaps", R"(<w:caps w:val="1"/>)"},
        {"no proofing", Run, "<w:noProof/>", " noproof", R"(<w:noProof w:val="1"/>)"},
        {"hidden", Run, "<w:vanish/>", " hidden", R"(<w:vanish w:val="1"/>)"},
        {"colour", Run, R"(<w:color w:val="FF0000"/>)", " color=#FFFF0000", R"(<w:color w:val="ff0000"/>)"},
        {"size", Run, R"(<w:sz w:val="28"/>)", " size=28", R"(<w:sz w:val="28"/>)"},
        {"size beyond the largest", Run, R"(<w:sz w:val="99999"/>)", " size=3276", R"(<w:sz w:val="3276"/>)"},
        {"superscript", Run, R"(<w:vertAlign w:val="superscript"/>)", " script=2", R"(<w:vertAlign w:val="superscript"/>)"},
        {"keep with next", Paragraph, "<w:keepNext/>", " keep-with-next", R"(<w:keepNext w:val="1"/>)"},
        {"keep lines", Paragraph, "<w:keepLines/>", " keep-lines", R"(<w:keepLines w:val="1"/>)"},
        {"page break before", Paragraph, "<w:pageBreakBefore/>", " page-break-before", R"(<w:pageBreakBefore w:val="1"/>)"},
        {"no widow control", Paragraph, R"(<w:widowControl w:val="0"/>)", " no-widow-control", R"(<w:widowControl w:val="0"/>)"},
        {"misspelt line numbers", Paragraph, "<w:supressLineNumbers/>", " no-line-numbers", R"(<w:suppressLineNumbers w:val="1"/>)"},
        {"no hyphenation", Paragraph, "<w:suppressAutoHyphens/>", " no-hyphenation", R"(<w:suppressAutoHyphens w:val="1"/>)"},
        {"contextual spacing", Paragraph, "<w:contextualSpacing/>", " contextual-spacing", R"(<w:contextualSpacing w:val="1"/>)"},
        {"centred", Paragraph, R"(<w:jc w:val="center"/>)", " align=center", R"(<w:jc w:val="center"/>)"},
        {"start is left", Paragraph, R"(<w:jc w:val="start"/>)", " align=left", R"(<w:jc w:val="left"/>)"},
        {"distribute is justified", Paragraph, R"(<w:jc w:val="distribute"/>)", " align=justify", R"(<w:jc w:val="both"/>)"},
        {"grid before", Row, R"(<w:gridBefore w:val="1"/>)", " grid-before=1", R"(<w:gridBefore w:val="1"/>)"},
        {"grid after", Row, R"(<w:gridAfter w:val="1"/>)", " grid-after=1", R"(<w:gridAfter w:val="1"/>)"},
        {"width before", Row, R"(<w:wBefore w:w="500" w:type="dxa"/>)", "", R"(<w:wBefore w:w="500" w:type="dxa"/>)"},
        {"width after", Row, R"(<w:wAfter w:w="20" w:type="pct"/>)", "", R"(<w:wAfter w:w="20" w:type="pct"/>)"},
        {"cannot split", Row, "<w:cantSplit/>", "", R"(<w:cantSplit w:val="1"/>)"},
        {"header row", Row, "<w:tblHeader/>", "", R"(<w:tblHeader w:val="1"/>)"},
        {"row cell spacing", Row, R"(<w:tblCellSpacing w:w="20" w:type="dxa"/>)", "", R"(<w:tblCellSpacing w:w="20" w:type="dxa"/>)"},
        {"row alignment", Row, R"(<w:jc w:val="center"/>)", "", R"(<w:jc w:val="center"/>)"},
        {"cell width", Cell, R"(<w:tcW w:w="1500" w:type="dxa"/>)", " width=1500", R"(<w:tcW w:w="1500" w:type="dxa"/>)"},
        {"no wrap", Cell, "<w:noWrap/>", "", R"(<w:noWrap w:val="1"/>)"},
        {"text direction", Cell, R"(<w:textDirection w:val="btLr"/>)", "", R"(<w:textDirection w:val="btLr"/>)"},
        {"fit text", Cell, "<w:tcFitText/>", "", R"(<w:tcFitText w:val="1"/>)"},
        {"vertical alignment", Cell, R"(<w:vAlign w:val="center"/>)", "", R"(<w:vAlign w:val="center"/>)"},
        {"hidden cell mark", Cell, "<w:hideMark/>", "", R"(<w:hideMark w:val="1"/>)"},
    };
    // Every element a table row reads and writes without custom code has a case here.
    std::vector<std::string_view> tested;
    for (const Case& c : cases)
        tested.emplace_back(c.written);
    const auto expectTested = [&tested](const auto& row) {
        if constexpr (!kIsCustomElement<std::remove_cvref_t<decltype(row)>>) {
            const std::string start = "<w:" + std::string(row.name) + " ";
            EXPECT_TRUE(std::any_of(tested.begin(), tested.end(), [&](std::string_view written) { return written.starts_with(start); }))
                << row.name;
        }
    };
    model::forEachPropertyRow(kRunPropertyElements, expectTested);
    model::forEachPropertyRow(kParagraphPropertyElements, expectTested);
    model::forEachPropertyRow(kRowPropertyElements, expectTested);
    model::forEachPropertyRow(kCellPropertyElements, expectTested);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, makeDocx(bodyWith(c.container, c.element)), false);
        EXPECT_NE(model::dumpDocument(document).find(c.dump), std::string::npos) << model::dumpDocument(document);
        const std::string written = documentXml(saveDocx(document));
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        testing::expectRoundTrip(document);
    }
}

} // namespace
} // namespace velmo::formats
