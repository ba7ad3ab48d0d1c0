#include "formats/document_file_service.h"

#include "core/editor_exception.h"
#include "core/file_io.h"
#include "core/unicode_text.h"
#include "model/document_model.h"
#include "formats/docx_test_support.h"
#include "formats/zip_test_support.h"
#include "model/story/piece_table.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace velmo::formats {
namespace {

namespace fs = std::filesystem;

class DocumentFileServiceTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return folder_.file(name); }
    static void write(const std::string& path, std::string_view content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::string& path)
    {
        const std::vector<uint8_t> bytes = core::readFile(path);
        return std::string(bytes.begin(), bytes.end());
    }

    velmo::testing::TemporaryFolder folder_{"file-service"};
};

TEST_F(DocumentFileServiceTest, LoadSetsTheFileNameAndFormatAndSaveRoundTrips)
{
    write(path("in.txt"), "first\nsecond");
    model::DocumentModel document;
    PlainTextDocumentImporterOptions importOptions;
    loadDocument(document, path("in.txt"), model::DocumentFormat::Undefined, importOptions);
    EXPECT_EQ(document.saveOptions().currentFileName, core::utf8ToUtf16(path("in.txt")));
    EXPECT_EQ(document.saveOptions().currentFormat, model::DocumentFormat::PlainText);
    EXPECT_FALSE(document.isModified());

    PlainTextDocumentExporterOptions exportOptions;
    exportOptions.encoding = core::Encoding::fromCodePage(65001);
    saveDocument(document, path("out.txt"), model::DocumentFormat::PlainText, exportOptions);
    EXPECT_EQ(read(path("out.txt")), "\xEF\xBB\xBF" "first\r\nsecond");
    EXPECT_EQ(document.saveOptions().currentFileName, core::utf8ToUtf16(path("out.txt")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 2) << "no temporary file is left";
}

TEST_F(DocumentFileServiceTest, AFailedLoadNamesTheFileAndLeavesNoFileName)
{
    model::DocumentModel document;
    document.saveOptions().currentFileName = u"/earlier/document.txt";
    PlainTextDocumentImporterOptions options;
    try {
        loadDocument(document, path("missing.txt"), model::DocumentFormat::Undefined, options);
        FAIL() << "no error";
    } catch (const core::EditorException& error) {
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
    EXPECT_EQ(document.saveOptions().currentFileName, u"/earlier/document.txt") << "nothing was read, nothing changed";

    EXPECT_THROW(loadDocument(document, std::vector<uint8_t>{'x'}, model::DocumentFormat::Doc, options),
                 core::EditorException);
    EXPECT_EQ(document.saveOptions().currentFileName, u"") << "a failed reader leaves no name a save could overwrite";
}

/// Without an extension that names a reader, the content picks one before plain text does; an
/// extension that names a reader still decides, and an empty file is said to be empty.
TEST_F(DocumentFileServiceTest, TheContentPicksTheReaderWhenTheNameDoesNot)
{
    model::DocumentModel source;
    PlainTextDocumentImporterOptions textOptions;
    loadDocument(source, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, model::DocumentFormat::PlainText, textOptions);
    const std::vector<uint8_t> package = saveDocumentToMemory(source, model::DocumentFormat::OpenXml, DocumentExporterOptions{});
    const std::string packageText(package.begin(), package.end());

    struct Case {
        const char* name;
        const char* fileName;
        std::string content;
        model::DocumentFormat format; // Undefined: the load fails
        const char* expected;         // the text read, or a part of the error
    };
    const Case cases[] = {
        {"package without extension", "report", packageText, model::DocumentFormat::OpenXml, "hello"},
        {"package with an unknown extension", "report.bak", packageText, model::DocumentFormat::OpenXml, "hello"},
        {"text without extension", "notes", "plain words", model::DocumentFormat::PlainText, "plain words"},
        {"empty file without extension", "nothing", "", model::DocumentFormat::PlainText, ""},
        {"empty word document", "empty.docx", "", model::DocumentFormat::Undefined, "The file is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(path(c.fileName), c.content);
        model::DocumentModel document;
        PlainTextDocumentImporterOptions options;
        if (c.format == model::DocumentFormat::Undefined) {
            try {
                loadDocument(document, path(c.fileName), model::DocumentFormat::Undefined, options);
                ADD_FAILURE() << "no error";
            } catch (const core::EditorException& error) {
                EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
            }
            EXPECT_EQ(document.saveOptions().currentFileName, u"");
            continue;
        }
        loadDocument(document, path(c.fileName), model::DocumentFormat::Undefined, options);
        EXPECT_EQ(document.saveOptions().currentFormat, c.format);
        EXPECT_EQ(document.mainPieceTable().storyText(), core::utf8ToUtf16(c.expected) + u"\r");
    }
}

/// Files that cannot be read, loaded as `velmo convert` loads them: each fails with a message that
/// says what is wrong, where the file shows it, and leaves an empty document without a file name.
TEST_F(DocumentFileServiceTest, BadFilesFailWithTheirReason)
{
    const std::vector<uint8_t> good = testing::makeDocx("<w:p><w:r><w:t>hello</w:t></w:r></w:p>");
    std::vector<uint8_t> truncated = good;
    truncated.resize(truncated.size() / 2);
    const std::vector<uint8_t> malformed = testing::makePackage(
        {{"_rels/.rels", testing::packageRelations()}, {"word/document.xml", testing::documentPart("<w:p>\n<w:r></w:p>")}});
    // A megabyte holding 1000 MiB of zeros as the document part.
    const std::vector<uint8_t> bomb = testing::buildZip(
        {{.name = "_rels/.rels", .content = testing::packageRelations()}, {.name = "word/document.xml", .content = "", .zeroRunSize = 1000u << 20}});
    ASSERT_LT(bomb.size(), size_t{2} << 20);
    // The document part's directory entry says it is a folder.
    const std::vector<uint8_t> folderPart = testing::buildZip(
        {{.name = "_rels/.rels", .content = testing::packageRelations()},
         {.name = "word/document.xml", .content = testing::documentPart("<w:p/>"), .externalAttributes = 0x10}});

    struct Case {
        const char* name;
        const char* fileName;
        std::optional<std::vector<uint8_t>> content; // none: no such file
        std::string message; // after the file's name; empty when the file loads
    };
    const Case cases[] = {
        {"missing file", "missing.docx", std::nullopt, "No such file or directory"},
        {"empty file", "empty.docx", std::vector<uint8_t>(), "The file is empty."},
        {"truncated package", "truncated.docx", truncated, "Damaged ZIP package: the end of central directory record is missing."},
        {"malformed document part", "malformed.docx", malformed, "word/document.xml, line 2, column 12: Unexpected end tag."},
        {"zip bomb", "bomb.docx", bomb, "word/document.xml, line 1, column 1: Root element is missing."},
        {"document part marked as a folder", "folder.docx", folderPart, "'MemoryStream' is not a valid value for 'stream'"},
        {"package without extension", "report", good, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content)
            write(path(c.fileName), std::string_view(reinterpret_cast<const char*>(c.content->data()), c.content->size()));
        model::DocumentModel document;
        PlainTextDocumentImporterOptions options;
        try {
            loadDocument(document, path(c.fileName), model::DocumentFormat::Undefined, options);
            EXPECT_EQ(c.message, "") << "loaded";
            EXPECT_EQ(document.mainPieceTable().storyText(), u"hello\r");
        } catch (const core::EditorException& error) {
            EXPECT_EQ(std::string(error.what()), "'" + path(c.fileName) + "': " + c.message);
            EXPECT_EQ(document.mainPieceTable().storyText(), u"\r");
            EXPECT_EQ(document.saveOptions().currentFileName, u"");
        }
    }
}

TEST_F(DocumentFileServiceTest, AFailedSaveLeavesTheOldFileAndName)
{
    write(path("keep.txt"), "old content");
    model::DocumentModel document;
    document.mainPieceTable().insertText(DocumentLogPosition(0), u"new");
    document.saveOptions().currentFileName = u"keep.txt";
    PlainTextDocumentExporterOptions options;
    EXPECT_THROW(saveDocument(document, path("no-such-folder/out.txt"), model::DocumentFormat::PlainText, options),
                 core::EditorException);
    EXPECT_THROW(saveDocument(document, path("keep.txt"), model::DocumentFormat::Doc, options), core::EditorException);
    EXPECT_EQ(read(path("keep.txt")), "old content");
    EXPECT_EQ(document.saveOptions().currentFileName, u"keep.txt");
}

} // namespace
} // namespace velmo::formats
