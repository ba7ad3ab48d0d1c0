#include "tools/velmo_commands.h"

#include "core/file_io.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmo::tools {
namespace {

namespace fs = std::filesystem;

/// velmo pdf and velmo png, run in-process on small text documents.
class VelmoDrawCommandsTest : public ::testing::Test {
protected:
    VelmoDrawCommandsTest()
    {
        // Enough paragraphs for several pages.
        std::ofstream text(path("long.txt"), std::ios::binary);
        for (int line = 1; line <= 150; ++line)
            text << "Line " << line << " of the document\r\n";
    }

    ExitCode run(std::vector<std::string> arguments)
    {
        err_.str("");
        return runVelmo(arguments, out_, err_);
    }
    std::string path(const std::string& name) const { return folder_.file(name); }

    velmo::testing::TemporaryFolder folder_{"draw"};
    std::ostringstream out_;
    std::ostringstream err_;
};

/// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
{
    if (!fs::exists(path))
        return {0, 0};
    const std::vector<uint8_t> bytes = core::readFile(path);
    if (bytes.size() < 24 || std::string(bytes.begin() + 1, bytes.begin() + 4) != "PNG")
        return {0, 0};
    const auto number = [&](size_t offset) {
        return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16
            | static_cast<uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
    };
    return {number(16), number(20)};
}

std::string withoutSpaces(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

TEST_F(VelmoDrawCommandsTest, PdfHoldsEveryPageAndGivesTheTextBack)
{
    ASSERT_EQ(run({"pdf", path("long.txt"), path("long.pdf")}), ExitCode::Ok) << err_.str();
    const std::vector<uint8_t> bytes = core::readFile(path("long.pdf"));
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(std::system(("pdftotext '" + path("long.pdf") + "' '" + path("long-pdf.txt") + "'").c_str()), 0);
    const std::vector<uint8_t> extracted = core::readFile(path("long-pdf.txt"));
    const std::string text = withoutSpaces(std::string(extracted.begin(), extracted.end()));
    EXPECT_NE(text.find("Line1ofthedocument"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("Line150ofthedocument"), std::string::npos);
    EXPECT_GT(std::count(extracted.begin(), extracted.end(), '\f'), 1) << "several pages";
}

TEST_F(VelmoDrawCommandsTest, PngWritesTheChosenPagesAtTheChosenResolution)
{
    ASSERT_EQ(run({"png", path("long.txt"), path("pages"), "--pages", "2-3", "--dpi", "48"}), ExitCode::Ok) << err_.str();
    EXPECT_FALSE(fs::exists(path("pages/page-001.png")));
    const auto second = pngSize(path("pages/page-002.png"));
    ASSERT_GT(second.first, 0u);
    EXPECT_EQ(pngSize(path("pages/page-003.png")), second);

    ASSERT_EQ(run({"png", path("long.txt"), path("one"), "--pages", "2"}), ExitCode::Ok) << err_.str();
    EXPECT_EQ(std::distance(fs::directory_iterator(path("one")), fs::directory_iterator()), 1);
    const auto full = pngSize(path("one/page-002.png")); // the default 96 dpi
    EXPECT_NEAR(full.first, second.first * 2.0, 2);
    EXPECT_NEAR(full.second, second.second * 2.0, 2);

    ASSERT_EQ(run({"png", path("long.txt"), path("all"), "--pages", "1-999"}), ExitCode::Ok) << err_.str();
    EXPECT_TRUE(fs::exists(path("all/page-001.png")));
}

TEST_F(VelmoDrawCommandsTest, BadArgumentsAndUnwritableOutputsHaveTheirExitCodes)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        ExitCode expected;
    };
    const Case cases[] = {
        {"pdf without output", {"pdf", path("long.txt")}, ExitCode::BadUsage},
        {"png without folder", {"png", path("long.txt")}, ExitCode::BadUsage},
        {"dpi zero", {"png", path("long.txt"), path("x"), "--dpi", "0"}, ExitCode::BadUsage},
        {"dpi too large", {"png", path("long.txt"), path("x"), "--dpi", "100000"}, ExitCode::BadUsage},
        {"dpi not a number", {"png", path("long.txt"), path("x"), "--dpi", "fine"}, ExitCode::BadUsage},
        {"pages backwards", {"png", path("long.txt"), path("x"), "--pages", "3-1"}, ExitCode::BadUsage},
        {"page zero", {"png", path("long.txt"), path("x"), "--pages", "0-1"}, ExitCode::BadUsage},
        {"pages not numbers", {"png", path("long.txt"), path("x"), "--pages", "a-b"}, ExitCode::BadUsage},
        {"pages past the end", {"png", path("long.txt"), path("x"), "--pages", "500-501"}, ExitCode::BadUsage},
        {"missing input", {"pdf", path("missing.txt"), path("x.pdf")}, ExitCode::CannotRead},
        {"pdf into a missing folder", {"pdf", path("long.txt"), path("no/such/folder/x.pdf")}, ExitCode::CannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.arguments), c.expected);
        EXPECT_FALSE(err_.str().empty());
    }
}

} // namespace
} // namespace velmo::tools
