#include "model/document_dump.h"

#include "core/unicode_text.h"
#include "model/bookmarks/bookmark.h"
#include "model/bookmarks/bookmark_collection.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/fields/layout_dependent_field_formatting.h"
#include "model/formatting/character_property_table.h"
#include "model/formatting/paragraph_property_table.h"
#include "model/hyperlinks/hyperlink_info_collection.h"
#include "model/numbering/document_numbering.h"
#include "model/pictures/picture_dump.h"
#include "model/protection/range_permission_collection.h"
#include "model/sections/section.h"
#include "model/story/content_type.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model/styles/document_styles.h"
#include "model/tables/table.h"
#include "model/tables/table_cell_property_table.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_row_property_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmo::model {

namespace {

const char* formatName(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Undefined: return "Undefined";
    case DocumentFormat::PlainText: return "PlainText";
    case DocumentFormat::Rtf: return "Rtf";
    case DocumentFormat::Html: return "Html";
    case DocumentFormat::OpenXml: return "OpenXml";
    case DocumentFormat::Doc: return "Doc";
    }
    return "";
}

const char* storyName(ContentTypeKind kind)
{
    switch (kind) {
    case ContentTypeKind::Main: return "main";
    case ContentTypeKind::Header: return "header";
    case ContentTypeKind::Footer: return "footer";
    case ContentTypeKind::FootNote: return "footnote";
    case ContentTypeKind::EndNote: return "endnote";
    case ContentTypeKind::TextBox: return "textbox";
    }
    return "";
}

/// Quoted UTF-8 with controls, quotes and backslashes escaped, so every dump line is one line.
std::string quoted(std::u16string_view text)
{
    std::string result = "\"";
    std::u16string plain;
    const auto flush = [&] {
        result += core::utf16ToUtf8(plain);
        plain.clear();
    };
    for (const char16_t character : text) {
        if (character >= 0x20 && character != u'"' && character != u'\\' && character != 0x7F) {
            plain.push_back(character);
            continue;
        }
        flush();
        char escaped[8];
        if (character == u'"' || character == u'\\')
            std::snprintf(escaped, sizeof escaped, "\\%c", static_cast<char>(character));
        else
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(character));
        result += escaped;
    }
    flush();
    result += "\"";
    return result;
}

const char* headerFooterTypeName(HeaderFooterType type)
{
    switch (type) {
    case HeaderFooterType::First: return "first";
    case HeaderFooterType::Odd: return "odd";
    case HeaderFooterType::Even: return "even";
    }
    return "";
}

/// "main", "header odd", "footnote"...: what the story is.
std::string storyLabel(const ContentTypeBase& contentType)
{
    std::string label = storyName(contentType.kind());
    if (contentType.isHeaderFooter())
        label += std::string(" ") + headerFooterTypeName(static_cast<const SectionHeaderFooterBase&>(contentType).type());
    return label;
}

std::string hexColor(AlphaColor color)
{
    char text[12];
    std::snprintf(text, sizeof text, "#%08X", color);
    return text;
}

std::string widthText(const WidthUnitInfo& width)
{
    switch (width.type) {
    case WidthUnitType::Nil: return "nil";
    case WidthUnitType::Auto: return "auto";
    case WidthUnitType::FiftiethsOfPercent: return std::to_string(width.value) + "/5000";
    case WidthUnitType::ModelUnits: return std::to_string(width.value);
    }
    return "?";
}

/// Whether a table record sets the property of `option`. A template so that the question is asked
/// only where a width row needs it: character and paragraph values come without their masks.
template <typename Record, typename Option>
bool usesProperty(const Record& record, Option option)
{
    return record.uses(option);
}

/// Appends the properties of `record` that the table's rows name, each as its dump kind says;
/// "changed" compares with a new record.
template <typename Rows, typename Record>
void dumpProperties(std::string& out, const Rows& rows, const Record& record)
{
    static const Record kDefaults{};
    forEachPropertyRow(rows, [&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (requires { Row::get(record); }) {
            const auto& value = Row::get(record);
            using Value = std::remove_cvref_t<decltype(value)>;
            constexpr bool kIsNumber = std::is_arithmetic_v<Value> || std::is_enum_v<Value>;
            const auto named = [&](const std::string& text) { out += std::string(" ") + row.dumpName + "=" + text; };
            switch (row.dumpKind) {
            case PropertyDumpKind::None: return;
            case PropertyDumpKind::Text:
                if constexpr (std::is_same_v<Value, std::u16string>)
                    named(quoted(value));
                return;
            case PropertyDumpKind::Number:
                if constexpr (kIsNumber)
                    named(std::to_string(static_cast<int64_t>(value)));
                return;
            case PropertyDumpKind::Flag:
            case PropertyDumpKind::ClearedFlag:
                if constexpr (std::is_same_v<Value, bool>) {
                    if (value == (row.dumpKind == PropertyDumpKind::Flag))
                        out += std::string(" ") + row.dumpName;
                }
                return;
            case PropertyDumpKind::ChangedNumber:
                if constexpr (kIsNumber) {
                    if (value != Row::get(kDefaults))
                        named(std::to_string(static_cast<int64_t>(value)));
                }
                return;
            case PropertyDumpKind::ChangedColor:
                if constexpr (std::is_same_v<Value, AlphaColor>) {
                    if (value != Row::get(kDefaults))
                        named(hexColor(value));
                }
                return;
            case PropertyDumpKind::Width:
                if constexpr (std::is_same_v<Value, WidthUnitInfo>) {
                    if (usesProperty(record, Row::kOption))
                        named(widthText(value));
                }
                return;
            }
        }
    });
}

/// The effective character formatting: font and size always, everything else when not default.
void dumpCharacterFormatting(std::string& out, const CharacterFormattingInfo& info)
{
    dumpProperties(out, CharacterPropertyTable::kRows, info);
}

std::string formatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

/// The effective paragraph formatting: alignment and spacing always, the rest when not default.
void dumpParagraphFormatting(std::string& out, const ParagraphFormattingInfo& info)
{
    static constexpr const char* kAlignments[] = {"left", "right", "center", "justify"};
    static constexpr const char* kLineSpacings[] = {"single", "1.5", "double", "multiple", "exactly", "atleast"};
    out += std::string(" align=") + kAlignments[static_cast<int>(info.alignment())];
    out += " spacing=" + std::to_string(info.spacingBefore()) + "/" + std::to_string(info.spacingAfter());
    out += std::string(" line=") + kLineSpacings[static_cast<int>(info.lineSpacingType())];
    if (info.lineSpacingType() >= ParagraphLineSpacing::Multiple)
        out += ":" + formatFloat(info.lineSpacing());
    if (info.leftIndent() != 0 || info.rightIndent() != 0)
        out += " indent=" + std::to_string(info.leftIndent()) + "/" + std::to_string(info.rightIndent());
    if (info.firstLineIndentType() != ParagraphFirstLineIndent::None)
        out += std::string(info.firstLineIndentType() == ParagraphFirstLineIndent::Hanging ? " hanging=" : " first-line=") +
               std::to_string(info.firstLineIndent());
    dumpProperties(out, ParagraphPropertyTable::kRows, info);
}

void dumpTables(std::string& out, const PieceTable& pieceTable)
{
    static constexpr const char* kMerging[] = {"", " vmerge=continue", " vmerge=restart"};
    for (const auto& table : pieceTable.tableCellsManager().tables()) {
        out += "  table " + std::to_string(table->index()) + " level=" + std::to_string(table->nestedLevel()) +
               " style=" + std::to_string(table->styleIndex()) + " rows=" + std::to_string(table->rowCount()) +
               " paragraphs=" + std::to_string(table->startParagraphIndex().value()) + ".." +
               std::to_string(table->endParagraphIndex().value());
        const TablePropertiesInfo& properties = table->properties();
        if (properties.uses(TablePropertiesOptions::UsePreferredWidth))
            out += " width=" + widthText(properties.preferredWidth);
        out += "\n";
        table->forEachRow([&](const TableRow& row) {
            out += "    row " + std::to_string(row.indexInTable());
            dumpProperties(out, TableRowPropertyTable::kRows, row.properties());
            for (int32_t index = 0; index < row.cellCount(); ++index) {
                const TableCell& cell = row.cell(index);
                const TableCellPropertiesInfo& cellProperties = cell.properties();
                out += " [" + std::to_string(cell.startParagraphIndex().value()) + ".." +
                       std::to_string(cell.endParagraphIndex().value());
                if (cellProperties.columnSpan != 1)
                    out += " span=" + std::to_string(cellProperties.columnSpan);
                out += kMerging[static_cast<int>(cellProperties.verticalMerging)];
                dumpProperties(out, TableCellPropertyTable::kRows, cellProperties);
                out += "]";
            }
            out += "\n";
        });
    }
}

/// Bookmarks and range permissions by position, then the hyperlink records by field index.
void dumpBookmarksAndHyperlinks(std::string& out, const PieceTable& pieceTable)
{
    const BookmarkCollection& bookmarks = pieceTable.bookmarkCollection();
    for (int32_t index = 0; index < bookmarks.count(); ++index) {
        const Bookmark& bookmark = bookmarks[index];
        out += "  bookmark " + std::to_string(index) + " " + quoted(bookmark.name()) + " " +
               std::to_string(bookmark.start().value()) + ".." + std::to_string(bookmark.end().value()) + "\n";
    }
    const RangePermissionCollection& permissions = pieceTable.rangePermissions();
    for (int32_t index = 0; index < permissions.count(); ++index) {
        const RangePermission& permission = permissions[index];
        out += "  permission " + std::to_string(index) + " user=" + quoted(permission.userName()) +
               " group=" + quoted(permission.group()) + " " + std::to_string(permission.start().value()) + ".." +
               std::to_string(permission.end().value()) + "\n";
    }
    for (const auto& [fieldIndex, info] : pieceTable.hyperlinkInfos().items()) {
        out += "  hyperlink field=" + std::to_string(fieldIndex);
        const std::pair<const char*, const std::u16string*> parts[] = {
            {"uri", &info->navigateUri}, {"anchor", &info->anchor}, {"target", &info->target}, {"tooltip", &info->toolTip}};
        for (const auto& [name, value] : parts) {
            if (!value->empty())
                out += std::string(" ") + name + "=" + quoted(*value);
        }
        out += info->visited ? " visited\n" : "\n";
    }
}

void dumpFields(std::string& out, const PieceTable& pieceTable)
{
    const FieldCollection& fields = pieceTable.fields();
    for (int32_t index = 0; index < fields.count(); ++index) {
        const Field& field = fields[index];
        out += "  field " + std::to_string(index) + " runs=" + std::to_string(field.firstRunIndex().value()) + "/" +
               std::to_string(field.code().end.value()) + "/" + std::to_string(field.lastRunIndex().value());
        if (field.parent())
            out += " parent=" + std::to_string(field.parent()->index());
        if (field.isCodeView())
            out += " code-view";
        if (field.isLocked())
            out += " locked";
        if (field.disableUpdate())
            out += " update-disabled";
        out += "\n";
    }
}

void dumpStory(std::string& out, const PieceTable& pieceTable, size_t ordinal, PictureDumpContext& pictures)
{
    out += "story #" + std::to_string(ordinal) + " " + storyLabel(pieceTable.contentType()) + " paragraphs=" +
           std::to_string(pieceTable.paragraphCount()) + " length=" +
           std::to_string(pieceTable.documentEndLogPosition().value() + 1) + "\n";
    for (int32_t index = 0; index < pieceTable.paragraphCount(); ++index) {
        const Paragraph& paragraph = pieceTable.paragraph(ParagraphIndex(index));
        out += "  paragraph " + std::to_string(index) + " at=" + std::to_string(paragraph.logPosition().value()) +
               " length=" + std::to_string(paragraph.length()) + " style=" + std::to_string(paragraph.paragraphStyleIndex());
        dumpParagraphFormatting(out, pieceTable.mergedParagraphFormatting(paragraph));
        if (paragraph.isInList())
            out += " list=" + std::to_string(paragraph.numberingListIndex()) + "/" + std::to_string(paragraph.listLevelIndex()) +
                   " number=" + quoted(pieceTable.numberingListText(paragraph));
        out += "\n";
        for (RunIndex runIndex = paragraph.firstRunIndex(); runIndex <= paragraph.lastRunIndex(); ++runIndex) {
            const TextRunBase& run = pieceTable.run(runIndex);
            out += std::string("    ") + runKindName(run.kind());
            if (run.kind() == RunKind::Text || run.kind() == RunKind::FieldSymbol)
                out += " " + quoted(pieceTable.runText(runIndex));
            if (run.kind() == RunKind::LayoutDependentText) {
                if (const auto& formatting = static_cast<const LayoutDependentTextRun&>(run).fieldFormatting())
                    out += " field=" + core::utf16ToUtf8(formatting->fieldTypeName());
            }
            if (run.kind() == RunKind::FootNote || run.kind() == RunKind::EndNote)
                out += " note=" + std::to_string(static_cast<const FootNoteRunBase&>(run).noteIndex());
            appendPictureRunDump(out, run, pictures);
            dumpCharacterFormatting(out, pieceTable.mergedCharacterFormatting(runIndex));
            if (run.characterStyleIndex() != 0)
                out += " charstyle=" + std::to_string(run.characterStyleIndex());
            out += "\n";
        }
    }
    dumpTables(out, pieceTable);
    dumpBookmarksAndHyperlinks(out, pieceTable);
    dumpFields(out, pieceTable);
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

/// The protection record, left out while it has its defaults; hashes in hexadecimal.
void dumpProtection(std::string& out, const DocumentProtectionInfo& info)
{
    if (info == DocumentProtectionInfo{})
        return;
    out += std::string("protection enforce=") + (info.enforceProtection ? "1" : "0") +
           (info.protectionType == DocumentProtectionType::ReadOnly ? " read-only" : "");
    if (info.hashAlgorithmType != HashAlgorithmType::None || info.hashIterationCount != 0)
        out += " algorithm=" + std::to_string(static_cast<int32_t>(info.hashAlgorithmType)) +
               " spin=" + std::to_string(info.hashIterationCount);
    const std::pair<const char*, const std::vector<uint8_t>*> hashes[] = {{"hash", &info.passwordHash},
                                                                        {"salt", &info.passwordPrefix},
                                                                        {"legacy", &info.word2003PasswordHash},
                                                                        {"compat", &info.openOfficePasswordHash}};
    for (const auto& [name, bytes] : hashes) {
        if (!bytes->empty())
            out += std::string(" ") + name + "=" + hexBytes(*bytes);
    }
    out += "\n";
}

void dumpSection(std::string& out, const DocumentModel& documentModel, int32_t index)
{
    const Section& section = documentModel.section(SectionIndex(index));
    out += "section " + std::to_string(index) + " paragraphs=" + std::to_string(section.firstParagraphIndex().value()) +
           ".." + std::to_string(section.lastParagraphIndex().value());
    const PageInfo& page = section.page();
    out += " page=" + std::to_string(page.width) + "x" + std::to_string(page.height) + " kind=" +
           std::to_string(static_cast<int>(page.paperKind)) + (page.landscape ? " landscape" : "");
    const MarginsInfo& margins = section.margins();
    out += " margins=" + std::to_string(margins.left) + "/" + std::to_string(margins.right) + "/" + std::to_string(margins.top) +
           "/" + std::to_string(margins.bottom) + " header=" + std::to_string(margins.headerOffset) +
           " footer=" + std::to_string(margins.footerOffset);
    if (margins.gutter != 0)
        out += " gutter=" + std::to_string(margins.gutter);
    out += " columns=" + std::to_string(section.actualColumnCount());
    static constexpr const char* kStarts[] = {"next-page", "odd-page", "even-page", "continuous", "column"};
    out += std::string(" start=") + kStarts[static_cast<int>(section.generalSettings().startType)];
    if (section.generalSettings().differentFirstPage)
        out += " different-first-page";
    if (section.pageNumbering().firstPageNumber >= 0)
        out += " first-page-number=" + std::to_string(section.pageNumbering().firstPageNumber);
    if (section.pageNumbering().chapterSeparator != 0)
        out += " chapter-separator=" + quoted(std::u16string(1, section.pageNumbering().chapterSeparator));
    if (section.lineNumbering().step != 0)
        out += " line-numbers=" + std::to_string(section.lineNumbering().step);
    // Headers and footers by their place in the story list below.
    const std::vector<PieceTable*> stories = documentModel.pieceTables(true);
    static constexpr const char* kTypes[] = {"first", "odd", "even"};
    for (const ContentTypeKind kind : {ContentTypeKind::Header, ContentTypeKind::Footer}) {
        for (const HeaderFooterType type : {HeaderFooterType::First, HeaderFooterType::Odd, HeaderFooterType::Even}) {
            const SectionHeaderFooterBase* story = section.headerFooter(kind, type);
            if (!story)
                continue;
            const auto found = std::find(stories.begin(), stories.end(), &story->pieceTable());
            out += std::string(" ") + storyName(kind) + "-" + kTypes[static_cast<int>(type)] + "=#" +
                   std::to_string(found - stories.begin());
        }
    }
    out += "\n";
}

void dumpStyles(std::string& out, const DocumentModel& documentModel)
{
    const DocumentStyles& styles = documentModel.styles();
    const auto describe = [&out](const StyleBase& style, int32_t index, const char* kind) {
        out += std::string(kind) + " style " + std::to_string(index) + " " + quoted(style.styleName());
        if (style.parent())
            out += " parent=" + quoted(style.parent()->styleName());
        if (style.deleted())
            out += " deleted";
    };
    for (int32_t index = 0; index < styles.paragraphStyles().count(); ++index) {
        const ParagraphStyle& style = styles.paragraphStyles()[index];
        describe(style, index, "paragraph");
        if (style.nextParagraphStyle())
            out += " next=" + quoted(style.nextParagraphStyle()->styleName());
        if (const CharacterStyle* linked = styles.links().linkedCharacterStyle(style))
            out += " link=" + quoted(linked->styleName());
        if (style.autoUpdate())
            out += " auto-update";
        if (style.ownNumberingListIndex() != ParagraphStyle::kInheritNumbering)
            out += " list=" + std::to_string(style.ownNumberingListIndex()) + "/" + std::to_string(style.ownListLevelIndex());
        out += "\n   ";
        dumpParagraphFormatting(out, styles.mergedWithDefaultParagraphProperties(style));
        out += "\n   ";
        dumpCharacterFormatting(out, styles.mergedWithDefaultCharacterProperties(style));
        out += "\n";
    }
    for (int32_t index = 0; index < styles.characterStyles().count(); ++index) {
        const CharacterStyle& style = styles.characterStyles()[index];
        describe(style, index, "character");
        out += "\n   ";
        dumpCharacterFormatting(out, styles.mergedWithDefaultCharacterProperties(style));
        out += "\n";
    }
    // Cell styles, which documents seldom have, with the cell formatting of their own.
    for (int32_t index = 0; index < styles.tableCellStyles().count(); ++index) {
        const TableCellStyle& style = styles.tableCellStyles()[index];
        describe(style, index, "table-cell");
        dumpProperties(out, TableCellPropertyTable::kRows,
                       documentModel.cache().tableCellPropertiesCache()[style.formatting().cellPropertiesIndex]);
        out += "\n";
    }
}

const char* numberingTypeName(NumberingType type)
{
    switch (type) {
    case NumberingType::MultiLevel: return "multilevel";
    case NumberingType::Simple: return "simple";
    case NumberingType::Bullet: return "bullet";
    }
    return "";
}

/// A level's counting and look: what differs from a new level's, template codes as a mere mark
/// (they are drawn at random).
void dumpListLevel(std::string& out, const DocumentModel& documentModel, const ListLevel& level)
{
    const ListLevelInfo& info = level.listLevelProperties;
    const ListLevelInfo defaults;
    out += " start=" + std::to_string(info.start) + " format=" + std::to_string(static_cast<int>(info.format)) +
           " text=" + quoted(info.displayFormatString);
    if (info.alignment != defaults.alignment)
        out += " align=" + std::to_string(static_cast<int>(info.alignment));
    if (info.separator != defaults.separator)
        out += " separator=" + quoted(std::u16string(1, info.separator));
    if (info.relativeRestartLevel != 0)
        out += " restart-after=" + std::to_string(info.relativeRestartLevel);
    const auto flag = [&out](bool value, const char* name) {
        if (value)
            out += std::string(" ") + name;
    };
    flag(info.convertPreviousLevelNumberingToDecimal, "legal");
    flag(info.suppressRestart, "no-restart");
    flag(info.templateCode != 0, "template");
    const ParagraphFormattingInfo& paragraph = documentModel.cache().paragraphFormattingCache()[level.paragraphPropertiesIndex].info();
    out += " indent=" + std::to_string(paragraph.leftIndent());
    if (paragraph.firstLineIndentType() != ParagraphFirstLineIndent::None)
        out += std::string(paragraph.firstLineIndentType() == ParagraphFirstLineIndent::Hanging ? " hanging=" : " first-line=") +
               std::to_string(paragraph.firstLineIndent());
    const CharacterFormattingBase& characters = documentModel.cache().characterFormattingCache()[level.characterPropertiesIndex];
    if (characters.uses(UsedCharacterFormattingOption::UseFontName))
        out += " font=" + quoted(characters.info().fontName());
    if (level.paragraphStyleIndex >= 0)
        out += " style=" + std::to_string(level.paragraphStyleIndex);
    out += "\n";
}

void dumpNumbering(std::string& out, const DocumentModel& documentModel)
{
    const DocumentNumbering& numbering = documentModel.numbering();
    for (int32_t index = 0; index < numbering.abstractNumberingListCount(); ++index) {
        const AbstractNumberingList& list = numbering.abstractNumberingList(index);
        out += "abstract list " + std::to_string(index) + " id=" + std::to_string(list.id()) + " " +
               numberingTypeName(list.numberingType()) + (list.deleted() ? " deleted" : "") + "\n";
        for (int32_t level = 0; level < kListLevelCount; ++level) {
            out += "  level " + std::to_string(level);
            dumpListLevel(out, documentModel, list.level(level));
        }
    }
    for (int32_t index = 0; index < numbering.numberingListCount(); ++index) {
        const NumberingList& list = numbering.numberingList(index);
        out += "list " + std::to_string(index) + " id=" + std::to_string(list.id()) + " abstract=" +
               std::to_string(list.abstractNumberingListIndex()) + " paragraphs=" + std::to_string(list.referringParagraphsCount());
        for (int32_t level = 0; level < kListLevelCount; ++level) {
            if (list.level(level).overrideStart)
                out += " level" + std::to_string(level) + "-starts-at=" + std::to_string(list.level(level).newStart);
        }
        out += "\n";
        for (int32_t level = 0; level < kListLevelCount; ++level) {
            if (const std::optional<ListLevel>& overrideLevel = list.level(level).overrideLevel) {
                out += "  own level " + std::to_string(level);
                dumpListLevel(out, documentModel, *overrideLevel);
            }
        }
    }
}

} // namespace

std::string dumpDocument(const DocumentModel& documentModel)
{
    std::string out = std::string("document format=") + formatName(documentModel.documentFormat()) + "\n";
    const WebSettings& web = documentModel.documentInfo().webSettings;
    if (web.isBodyMarginsSet())
        out += "web body margins=" + std::to_string(web.leftMargin) + "/" + std::to_string(web.rightMargin) + "/" +
               std::to_string(web.topMargin) + "/" + std::to_string(web.bottomMargin) + "\n";
    dumpProtection(out, documentModel.protectionProperties().info());
    for (int32_t index = 0; index < documentModel.sectionCount(); ++index)
        dumpSection(out, documentModel, index);
    dumpStyles(out, documentModel);
    dumpNumbering(out, documentModel);
    PictureDumpContext pictures{documentModel.pieceTables(true), {}};
    for (size_t ordinal = 0; ordinal < pictures.stories.size(); ++ordinal)
        dumpStory(out, *pictures.stories[ordinal], ordinal, pictures);
    return out;
}

} // namespace velmo::model
