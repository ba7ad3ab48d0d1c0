#include "platform/qt/pdf_subset_tags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velmo::platform {
namespace {

/// A PDF of the given object bodies (object n is bodies[n - 1]) with a classic cross-reference table.
std::string pdfOf(const std::vector<std::string>& bodies)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t index = 0; index < bodies.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + bodies[index] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref)
        + "\n%%EOF\n";
    return pdf;
}

/// Whether every in-use cross-reference entry points at its object and startxref at the table.
bool crossReferencesHold(const std::string& pdf)
{
    const size_t startXref = pdf.rfind("startxref\n");
    const size_t xref = std::stoul(pdf.substr(startXref + 10));
    if (pdf.compare(xref, 4, "xref") != 0)
        return false;
    size_t entry = pdf.find('\n', pdf.find('\n', xref) + 1) + 1;
    for (int object = 0; pdf.compare(entry, 7, "trailer") != 0; ++object, entry += 20) {
        const size_t offset = std::stoul(pdf.substr(entry, 10));
        if (pdf[entry + 17] == 'n' && pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj") != 0)
            return false;
    }
    return true;
}

const std::vector<std::string> kFontObjects = {
    "<< /Type /Catalog >>",
    "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H /DescendantFonts [4 0 R] >>",
    "<< /Type /FontDescriptor /FontName /QRAAAA+LiberationSans /Flags 4 >>",
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans /FontDescriptor 3 0 R >>",
    "<< /Length 6 >>\nstream\n/BaseFont /X\nendstream",
};

TEST(PdfSubsetTagsTest, CompositeFontsTakeTheirDescriptorsTagAndCrossReferencesFollow)
{
    std::string pdf = pdfOf(kFontObjects);
    ASSERT_TRUE(crossReferencesHold(pdf));
    ASSERT_TRUE(tagSubsetFontNames(pdf));
    EXPECT_NE(pdf.find("/Type0 /BaseFont /QRAAAA+LiberationSans "), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("/CIDFontType2 /BaseFont /QRAAAA+LiberationSans "), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("/FontName /QRAAAA+LiberationSans "), std::string::npos) << pdf;
    EXPECT_TRUE(crossReferencesHold(pdf)) << pdf;

    const std::string tagged = pdf;
    EXPECT_FALSE(tagSubsetFontNames(pdf)) << "names already tagged";
    EXPECT_EQ(pdf, tagged);
}

TEST(PdfSubsetTagsTest, FilesOfAnotherShapeStayAsTheyAre)
{
    std::string untagged = pdfOf({"<< /Type /FontDescriptor /FontName /LiberationSans >>",
                                  "<< /Type /Font /BaseFont /LiberationSans /FontDescriptor 1 0 R >>"});
    std::string otherName = pdfOf({"<< /Type /FontDescriptor /FontName /QRAAAA+DejaVuSans >>",
                                   "<< /Type /Font /BaseFont /LiberationSans /FontDescriptor 1 0 R >>"});
    const std::string good = pdfOf(kFontObjects);
    std::string noStartXref = good.substr(0, good.rfind("startxref"));
    std::string startXrefBeyond = good.substr(0, good.rfind("startxref")) + "startxref\n99999999\n%%EOF\n";
    std::string truncatedTable = good.substr(0, good.find("xref\n") + 40) + "\nstartxref\n" + std::to_string(good.find("xref\n"));
    std::string absurdCount = good;
    absurdCount.replace(absurdCount.find("xref\n0 6"), 8, "xref\n0 999999999");
    std::string entryBeyond = good;
    entryBeyond.replace(entryBeyond.find("00000 n") - 11, 10, "9999999999");
    struct Case {
        const char* name;
        std::string pdf;
    };
    Case cases[] = {
        {"no subset", untagged},           {"descriptor of another font", otherName}, {"empty", ""},
        {"no startxref", noStartXref},     {"startxref beyond the end", startXrefBeyond},
        {"truncated table", truncatedTable}, {"absurd object count", absurdCount},  {"entry beyond the end", entryBeyond},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.pdf;
        EXPECT_FALSE(tagSubsetFontNames(c.pdf));
        EXPECT_EQ(c.pdf, before);
    }
}

} // namespace
} // namespace velmo::platform
