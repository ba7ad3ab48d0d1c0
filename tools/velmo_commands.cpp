#include "tools/velmo_commands.h"

#include "core/editor_exception.h"
#include "core/encoding.h"
#include "core/unicode_text.h"
#include "formats/document_file_service.h"
#include "formats/document_formats_registry.h"
#include "layout/final/paragraph_final_formatter.h"
#include "layout/pages/document_formatter.h"
#include "layout/pages/document_layout_dump.h"
#include "layout/pages/layout_field_update.h"
#include "model/document_dump.h"
#include "model/document_model.h"
#include "model/story/piece_table.h"
#include "platform/codecs/standard_image_codec.h"
#include "platform/qt/gui_application.h"
#include "platform/qt/layout_rendering.h"
#include "tools/layout_font_measurer.h"

#include <QImage>
#include <QString>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

namespace velmo::tools {

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  velmo convert IN OUT [--to FORMAT] [--encoding CODEPAGE] [--from-encoding CODEPAGE]\n"
    "                [--update-fields]\n"
    "      Reads IN and writes OUT. The formats follow the file extensions (txt, docx; docm,\n"
    "      dotx and dotm are read as docx); --to names the output format by its extension.\n"
    "      Text is written as UTF-8 with a byte order mark unless --encoding gives another\n"
    "      Windows code page number (1252, 1250, 65001...).\n"
    "      --from-encoding reads a text input in that code page instead of detecting it.\n"
    "      --update-fields recalculates every field (tables of contents, dates, formulas...)\n"
    "      after reading, as the editor's update-all-fields does, with the page numbers of\n"
    "      the document laid out (see below).\n"
    "  velmo dump FILE [--from-encoding CODEPAGE] [--update-fields]\n"
    "      Prints the document model of FILE: sections, paragraphs and runs.\n"
    "  velmo layout IN [--json] [--update-fields]\n"
    "      Lays IN out on pages and prints one line per row: page, top, left, height and\n"
    "      text (twips). --json prints the rows with their boxes as JSON instead.\n"
    "  velmo pdf IN OUT.pdf [--update-fields]\n"
    "      Lays IN out and writes its pages as a PDF file, fonts embedded.\n"
    "  velmo png IN OUTDIR [--dpi N] [--pages A-B] [--update-fields]\n"
    "      Lays IN out and writes one PNG image per page into OUTDIR (page-001.png ...),\n"
    "      at N dots per inch (96 unless given, at most 2400); --pages draws pages A to B\n"
    "      only (from 1; a single number for one page).\n"
    "      With --update-fields, layout, pdf and png update every field with the page\n"
    "      numbers of the layout (PAGE, NUMPAGES, PAGEREF, tables of contents) and lay the\n"
    "      document out again, until the numbers stay the same (at most three passes).\n"
    "  velmo --help\n"
    "      Prints this text.\n"
    "\n"
    "Exit codes: 0 success, 1 the input could not be read or the output not written, 2 bad usage.\n";

constexpr int kUtf8CodePage = 65001;

/// The codec documents read their pictures with, so that they keep their formats and sizes.
const platform::IImageCodec& imageCodec()
{
    static const platform::StandardImageCodec codec;
    return codec;
}

struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> to;
    std::optional<core::Encoding> encoding;
    std::optional<core::Encoding> fromEncoding;
    bool updateFields = false;
    bool json = false;
    double dpi = 96;
    std::optional<std::pair<int32_t, int32_t>> pages; // first and last, from 1
};

class UsageError {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    [[nodiscard]] const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

core::Encoding parseCodePage(const std::string& option, const std::string& value)
{
    int codePage = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), codePage);
    if (error != std::errc() || end != value.data() + value.size())
        throw UsageError(option + " takes a code page number, not '" + value + "'");
    try {
        return core::Encoding::fromCodePage(codePage);
    } catch (const core::EditorException&) {
        throw UsageError("unknown code page " + value);
    }
}

constexpr double kMaxDpi = 2400;

double parseDpi(const std::string& value)
{
    double dpi = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    if (error != std::errc() || end != value.data() + value.size() || !(dpi > 0 && dpi <= kMaxDpi))
        throw UsageError("--dpi takes a number from 1 to 2400, not '" + value + "'");
    return dpi;
}

/// "A-B" or "A", pages counted from 1.
std::pair<int32_t, int32_t> parsePageRange(const std::string& value)
{
    const auto number = [&](std::string_view text) {
        int32_t page = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
        if (error != std::errc() || end != text.data() + text.size() || page < 1)
            throw UsageError("--pages takes A-B or A with pages from 1, not '" + value + "'");
        return page;
    };
    const size_t dash = value.find('-');
    const int32_t first = number(std::string_view(value).substr(0, dash));
    const int32_t last = dash == std::string::npos ? first : number(std::string_view(value).substr(dash + 1));
    if (last < first)
        throw UsageError("--pages: the last page comes before the first in '" + value + "'");
    return {first, last};
}

Options parseOptions(const std::vector<std::string>& arguments, size_t first)
{
    Options options;
    for (size_t index = first; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const auto value = [&]() -> const std::string& {
            if (index + 1 >= arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++index];
        };
        if (argument == "--to")
            options.to = value();
        else if (argument == "--encoding")
            options.encoding = parseCodePage(argument, value());
        else if (argument == "--from-encoding")
            options.fromEncoding = parseCodePage(argument, value());
        else if (argument == "--update-fields")
            options.updateFields = true;
        else if (argument == "--json")
            options.json = true;
        else if (argument == "--dpi")
            options.dpi = parseDpi(value());
        else if (argument == "--pages")
            options.pages = parsePageRange(value());
        else if (argument.size() > 1 && argument[0] == '-')
            throw UsageError("unknown option " + argument);
        else
            options.positional.push_back(argument);
    }
    return options;
}

/// Lays the main story out with finished rows: baselines, alignment, lines and highlights.
layout::DocumentLayout layOutDocument(const model::DocumentModel& document, layout::IFontMeasurer& measurer)
{
    layout::DocumentFormatter formatter(document, measurer);
    layout::ParagraphFinalFormatter finalFormatter(document.mainPieceTable(), measurer, formatter.converter());
    formatter.setPageFinalPass([&finalFormatter](layout::Page& page) { finalFormatter.formatPage(page); });
    formatter.format();
    return std::move(formatter.layout());
}

/// Updates every field with the page numbers of the document's layout and returns the layout of
/// the updated document.
layout::DocumentLayout updateFields(model::DocumentModel& document, layout::IFontMeasurer& measurer)
{
    return layout::updateFieldsWithLayout(document, [&document, &measurer] { return layOutDocument(document, measurer); });
}

/// Reads the document; the fields are left as the file has them.
void load(model::DocumentModel& document, const std::string& path, const Options& options)
{
    formats::PlainTextDocumentImporterOptions importOptions;
    if (options.fromEncoding) {
        importOptions.encoding = options.fromEncoding;
        importOptions.autoDetectEncoding = false;
    }
    formats::loadDocument(document, path, model::DocumentFormat::Undefined, importOptions);
}

/// Reads the document and, with --update-fields, updates its fields with the page numbers of a
/// layout made for the purpose.
void loadForModel(model::DocumentModel& document, const std::string& path, const Options& options)
{
    load(document, path, options);
    if (options.updateFields) {
        const auto measurer = createLayoutFontMeasurer();
        updateFields(document, *measurer);
    }
}

ExitCode convert(const Options& options, std::ostream& err)
{
    if (options.positional.size() != 2)
        throw UsageError("convert takes an input and an output file");
    const std::string& input = options.positional[0];
    const std::string& output = options.positional[1];
    const std::u16string outputName = core::utf8ToUtf16(options.to ? "output." + *options.to : output);
    const model::DocumentFormat format = formats::DocumentFormatsRegistry::chooseExportFormat(outputName);
    if (format == model::DocumentFormat::Undefined)
        throw UsageError("no writer for '" + (options.to ? *options.to : output) + "'");
    model::DocumentModel document(nullptr, &imageCodec());
    try {
        loadForModel(document, input, options);
    } catch (const core::EditorException& error) {
        err << "velmo: cannot read " << error.what() << "\n";
        return ExitCode::CannotRead;
    }
    formats::PlainTextDocumentExporterOptions exportOptions;
    exportOptions.encoding = options.encoding ? *options.encoding : core::Encoding::fromCodePage(kUtf8CodePage);
    try {
        formats::saveDocument(document, output, format, exportOptions);
    } catch (const core::EditorException& error) {
        err << "velmo: cannot write " << error.what() << "\n";
        return ExitCode::CannotRead;
    }
    return ExitCode::Ok;
}

ExitCode dump(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.positional.size() != 1)
        throw UsageError("dump takes one file");
    model::DocumentModel document(nullptr, &imageCodec());
    try {
        loadForModel(document, options.positional[0], options);
    } catch (const core::EditorException& error) {
        err << "velmo: cannot read " << error.what() << "\n";
        return ExitCode::CannotRead;
    }
    out << model::dumpDocument(document);
    return ExitCode::Ok;
}

/// The document read from `path` and laid out with finished rows; false (with the error written)
/// when it cannot be read.
bool loadAndLayOut(model::DocumentModel& document, const std::string& path, const Options& options,
                   layout::IFontMeasurer& measurer, layout::DocumentLayout& laidOut, std::ostream& err)
{
    try {
        load(document, path, options);
    } catch (const core::EditorException& error) {
        err << "velmo: cannot read " << error.what() << "\n";
        return false;
    }
    laidOut = options.updateFields ? updateFields(document, measurer) : layOutDocument(document, measurer);
    return true;
}

ExitCode layOut(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.positional.size() != 1)
        throw UsageError("layout takes one file");
    model::DocumentModel document(nullptr, &imageCodec());
    const auto measurer = createLayoutFontMeasurer();
    layout::DocumentLayout laidOut;
    if (!loadAndLayOut(document, options.positional[0], options, *measurer, laidOut, err))
        return ExitCode::CannotRead;
    out << (options.json ? layout::dumpLayoutJson(laidOut, document.mainPieceTable())
                         : layout::dumpLayoutText(laidOut, document.mainPieceTable()));
    return ExitCode::Ok;
}

ExitCode writePdf(const Options& options, std::ostream& err)
{
    if (options.positional.size() != 2)
        throw UsageError("pdf takes an input and an output file");
    model::DocumentModel document(nullptr, &imageCodec());
    const auto measurer = createLayoutFontMeasurer();
    layout::DocumentLayout laidOut;
    if (!loadAndLayOut(document, options.positional[0], options, *measurer, laidOut, err))
        return ExitCode::CannotRead;
    platform::ensureGuiApplication();
    if (!platform::renderPdf(laidOut, document, *measurer, options.positional[1])) {
        err << "velmo: cannot write " << options.positional[1] << "\n";
        return ExitCode::CannotRead;
    }
    return ExitCode::Ok;
}

ExitCode writePngs(const Options& options, std::ostream& err)
{
    if (options.positional.size() != 2)
        throw UsageError("png takes an input file and an output folder");
    model::DocumentModel document(nullptr, &imageCodec());
    const auto measurer = createLayoutFontMeasurer();
    layout::DocumentLayout laidOut;
    if (!loadAndLayOut(document, options.positional[0], options, *measurer, laidOut, err))
        return ExitCode::CannotRead;
    const auto pageCount = static_cast<int32_t>(laidOut.pages.size());
    const auto [first, last] = options.pages.value_or(std::pair{1, pageCount});
    if (first > pageCount)
        throw UsageError("the document has " + std::to_string(pageCount) + " pages, no page " + std::to_string(first));
    const std::filesystem::path folder(options.positional[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    platform::ensureGuiApplication();
    for (int32_t page = first; page <= std::min(last, pageCount); ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", page);
        const std::string path = (folder / name).string();
        const QImage image = platform::renderPageImage(laidOut, document, *measurer, page - 1, options.dpi);
        if (image.isNull() || !image.save(QString::fromStdString(path), "PNG")) {
            err << "velmo: cannot write " << path << "\n";
            return ExitCode::CannotRead;
        }
    }
    return ExitCode::Ok;
}

} // namespace

ExitCode runVelmo(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        if (arguments.empty())
            throw UsageError("no command given");
        const std::string& command = arguments[0];
        if (command == "--help" || command == "-h" || command == "help") {
            out << kUsage;
            return ExitCode::Ok;
        }
        const Options options = parseOptions(arguments, 1);
        if (command == "convert")
            return convert(options, err);
        if (command == "dump")
            return dump(options, out, err);
        if (command == "layout")
            return layOut(options, out, err);
        if (command == "pdf")
            return writePdf(options, err);
        if (command == "png")
            return writePngs(options, err);
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& error) {
        err << "velmo: " << error.message() << "\n\n" << kUsage;
        return ExitCode::BadUsage;
    }
}

} // namespace velmo::tools
