#include "platform/qt/pdf_subset_tags.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

namespace velmo::platform {

namespace {

/// One line of a classic cross-reference table: ten digits of offset, five of generation, a kind.
constexpr size_t kXrefEntrySize = 20;
/// Objects beyond this many mean a table that is no PDF writer's.
constexpr size_t kMaxObjects = 1'000'000;

struct Insertion {
    size_t position;
    std::string text;
};

std::optional<size_t> parseNumber(std::string_view text)
{
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

/// The dictionary text of the object starting at `offset`: up to its stream or its end.
std::string_view objectHead(std::string_view pdf, size_t offset)
{
    const size_t end = std::min(pdf.find("stream", offset), pdf.find("endobj", offset));
    return end == std::string_view::npos ? std::string_view() : pdf.substr(offset, end - offset);
}

struct ObjectTable {
    size_t xrefOffset = 0;
    size_t firstEntry = 0; // where the first entry line starts
    std::vector<size_t> offsets; // by object number; 0 for free entries
};

std::optional<ObjectTable> readObjectTable(std::string_view pdf)
{
    const size_t startXref = pdf.rfind("startxref");
    if (startXref == std::string_view::npos)
        return std::nullopt;
    size_t numberStart = pdf.find_first_of("0123456789", startXref);
    const auto xrefOffset = numberStart == std::string_view::npos ? std::nullopt : parseNumber(pdf.substr(numberStart, 20));
    if (!xrefOffset || *xrefOffset >= pdf.size() || pdf.substr(*xrefOffset, 4) != "xref")
        return std::nullopt;
    // A single subsection "0 N" follows, as a writer that rewrites nothing makes it.
    size_t cursor = pdf.find('\n', *xrefOffset);
    if (cursor == std::string_view::npos || pdf.substr(cursor + 1, 2) != "0 ")
        return std::nullopt;
    const auto count = parseNumber(pdf.substr(cursor + 3, 20));
    cursor = pdf.find('\n', cursor + 1);
    if (!count || *count > kMaxObjects || cursor == std::string_view::npos || pdf.size() - cursor - 1 < *count * kXrefEntrySize)
        return std::nullopt;
    ObjectTable table{*xrefOffset, cursor + 1, {}};
    for (size_t index = 0; index < *count; ++index) {
        const std::string_view entry = pdf.substr(table.firstEntry + index * kXrefEntrySize, kXrefEntrySize);
        const auto offset = parseNumber(entry.substr(0, 10));
        if (!offset || *offset >= pdf.size())
            return std::nullopt;
        table.offsets.push_back(entry[17] == 'n' ? *offset : 0);
    }
    return table;
}

} // namespace

bool tagSubsetFontNames(std::string& pdf)
{
    const std::optional<ObjectTable> table = readObjectTable(pdf);
    if (!table)
        return false;

    static const std::regex fontName(R"(/FontName\s*/([A-Z]{6}\+)([^\s/<>\[\]()]+))");
    static const std::regex baseFont(R"(/BaseFont\s*/([^\s/<>\[\]()]+))");
    static const std::regex descriptor(R"(/FontDescriptor\s+(\d+)\s+0\s+R)");
    static const std::regex descendant(R"(/DescendantFonts\s*\[\s*(\d+)\s+0\s+R)");
    std::map<size_t, std::pair<std::string, std::string>> tags; // object -> (tag, name)
    for (size_t object = 0; object < table->offsets.size(); ++object) {
        const std::string_view head = objectHead(pdf, table->offsets[object]);
        std::match_results<std::string_view::const_iterator> match;
        if (table->offsets[object] != 0 && std::regex_search(head.begin(), head.end(), match, fontName))
            tags[object] = {match[1].str(), match[2].str()};
    }
    // The descendant font takes its descriptor's tag, the composite font its descendant's.
    std::vector<Insertion> insertions;
    for (const std::regex* reference : {&descriptor, &descendant}) {
        for (size_t object = 0; object < table->offsets.size(); ++object) {
            const size_t offset = table->offsets[object];
            const std::string_view head = objectHead(pdf, offset);
            std::match_results<std::string_view::const_iterator> referenced;
            std::match_results<std::string_view::const_iterator> named;
            if (offset == 0 || !std::regex_search(head.begin(), head.end(), referenced, *reference)
                || !std::regex_search(head.begin(), head.end(), named, baseFont))
                continue;
            const auto target = tags.find(parseNumber(referenced[1].str()).value_or(SIZE_MAX));
            if (target == tags.end() || named[1].str() != target->second.second)
                continue;
            tags[object] = target->second;
            insertions.push_back({offset + static_cast<size_t>(named.position(1)), target->second.first});
        }
    }
    if (insertions.empty())
        return false;

    std::sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) { return a.position < b.position; });
    const auto shifted = [&](size_t position) {
        size_t shift = 0;
        for (const Insertion& insertion : insertions)
            shift += insertion.position < position ? insertion.text.size() : 0;
        return position + shift;
    };
    // Entries keep their generation, kind and line end; only the offsets of objects move.
    std::string entries(pdf, table->firstEntry, table->offsets.size() * kXrefEntrySize);
    for (size_t object = 0; object < table->offsets.size(); ++object) {
        if (table->offsets[object] == 0)
            continue;
        char offset[11];
        std::snprintf(offset, sizeof offset, "%010zu", shifted(table->offsets[object]));
        entries.replace(object * kXrefEntrySize, 10, offset, 10);
    }
    const size_t trailer = table->firstEntry + table->offsets.size() * kXrefEntrySize;
    const size_t startXref = pdf.rfind("startxref");
    std::string result;
    size_t copied = 0;
    for (const Insertion& insertion : insertions) {
        result.append(pdf, copied, insertion.position - copied);
        result += insertion.text;
        copied = insertion.position;
    }
    result.append(pdf, copied, table->firstEntry - copied);
    result += entries;
    result.append(pdf, trailer, startXref - trailer);
    result += "startxref\n" + std::to_string(shifted(table->xrefOffset)) + "\n%%EOF\n";
    pdf = std::move(result);
    return true;
}

} // namespace velmo::platform
