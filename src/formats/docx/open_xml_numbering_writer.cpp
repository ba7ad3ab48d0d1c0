// The numbering part: abstract lists with their levels, then the list instances paragraphs refer to.
#include "formats/docx/open_xml_numbering_writer.h"

#include "formats/docx/open_xml_exporter.h"
#include "formats/docx/open_xml_property_writer.h"
#include "model/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_style.h"

#include <cstdio>

namespace velmo::formats {

namespace {

// The content type registered with the part below.
constexpr std::string_view kNumberingContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";

/// Eight lowercase hexadecimal digits.
std::string hexWord(int32_t value)
{
    // Eight digits plus the terminator; negative values print as their 32-bit pattern, so -1 gives
    // "ffffffff".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
    return text;
}

std::string numberingStyleId(int32_t index)
{
    // A numbering style index as an id: 3 gives "N3".
    return "N" + std::to_string(index);
}

/// A "lvl", its children in the schema's order.
void writeLevel(XmlWriter& writer, const model::DocumentModel& documentModel, const model::ListLevel& level, int32_t index)
{
    const model::DocumentCache& cache = documentModel.cache();
    const model::ListLevelInfo& info = level.listLevelProperties;
    writer.startElement("w:lvl");
    writer.attribute("w:ilvl", index);
    // A template code of 0 leaves "tplc" out.
    if (info.templateCode != 0)
        writer.attribute("w:tplc", hexWord(info.templateCode));
    // The start is always written, 0 included.
    writeValueElement(writer, "start", info.start);
    writeValueElement(writer, "numFmt", numberingFormatWord(info.format));
    // The inverse of reading: index 2 with relativeRestartLevel 1 writes "lvlRestart" 1, which the
    // reader turns back into relative 1.
    if (info.suppressRestart)
        writeValueElement(writer, "lvlRestart", 0);
    else if (info.relativeRestartLevel != 0)
        writeValueElement(writer, "lvlRestart", index - info.relativeRestartLevel);
    const auto& paragraphStyles = documentModel.styles().paragraphStyles();
    // Styles out of range or deleted are not named.
    if (paragraphStyles.isIndexValid(level.paragraphStyleIndex) && !paragraphStyles[level.paragraphStyleIndex].deleted())
        writeValueElement(writer, "pStyle", "P" + std::to_string(level.paragraphStyleIndex));
    if (info.convertPreviousLevelNumberingToDecimal)
        writeOnOffElement(writer, "isLgl", true);
    // A separator with no word is written as "nothing".
    writeValueElement(writer, "suff", wordOf(kListSeparatorWords, info.separator, "nothing"));
    writer.startElement("w:lvlText");
    writer.attribute("w:val", std::u16string_view(levelTextFromDisplayFormat(info.displayFormatString)));
    writer.endElement();
    // "legacy" is written only when some field differs from its default.
    if (info.legacy || info.legacySpace != 0 || info.legacyIndent != 0) {
        writer.startElement("w:legacy");
        writer.attribute("w:legacy", info.legacy ? "1" : "0");
        writer.attribute("w:legacySpace", info.legacySpace);
        writer.attribute("w:legacyIndent", info.legacyIndent);
        writer.endElement();
    }
    writeValueElement(writer, "lvlJc", wordOf(kListNumberAlignmentWords, info.alignment, "left"));
    const model::ParagraphFormattingBase& paragraph = cache.paragraphFormattingCache()[level.paragraphPropertiesIndex];
    const model::TabFormattingInfo& tabs = cache.tabFormattingInfoCache()[level.tabsIndex];
    // "pPr" is written only when the level's paragraph formatting or tabs have something to say.
    if (OpenXmlPropertyWriter::hasParagraphProperties({}, paragraph, tabs)) {
        writer.startElement("w:pPr");
        OpenXmlPropertyWriter::writeParagraphPropertiesBody(writer, {}, paragraph, tabs);
        writer.endElement();
    }
    OpenXmlPropertyWriter::writeRunProperties(writer, cache.characterFormattingCache()[level.characterPropertiesIndex], {});
    writer.endElement();
}

void writeAbstractList(XmlWriter& writer, const model::DocumentModel& documentModel, const model::AbstractNumberingList& list, int32_t index)
{
    const auto& numberingStyles = documentModel.numbering().numberingListStyles();
    writer.startElement("w:abstractNum");
    writer.attribute("w:abstractNumId", index);
    // Every list writes its id as nsid.
    writeValueElement(writer, "nsid", hexWord(list.id()));
    writeValueElement(writer, "multiLevelType", wordOf(kMultiLevelTypeWords, list.numberingType(), "multilevel"));
    if (list.templateCode() != 0)
        writeValueElement(writer, "tmpl", hexWord(list.templateCode()));
    // Style links are written only for valid numbering style indices.
    if (numberingStyles.isIndexValid(list.styleLinkIndex()))
        writeValueElement(writer, "styleLink", numberingStyleId(list.styleLinkIndex()));
    if (numberingStyles.isIndexValid(list.numberingStyleReferenceIndex()))
        writeValueElement(writer, "numStyleLink", numberingStyleId(list.numberingStyleReferenceIndex()));
    // Every level is written, whether or not it differs from the defaults.
    for (int32_t level = 0; level < model::kListLevelCount; ++level)
        writeLevel(writer, documentModel, list.level(level), level);
    writer.endElement();
}

void writeList(XmlWriter& writer, const model::DocumentModel& documentModel, const model::NumberingList& list, int32_t index)
{
    writer.startElement("w:num");
    // The index plus one, since 0 means "no list" and the reader rejects "numId" 0 or below.
    writer.attribute("w:numId", index + 1);
    // The abstract list's index, matching the positional "abstractNumId" that writeAbstractList
    // writes.
    writeValueElement(writer, "abstractNumId", list.abstractNumberingListIndex());
    for (int32_t level = 0; level < model::kListLevelCount; ++level) {
        const model::NumberingListReferenceLevel& reference = list.level(level);
        // Only levels that override something get a "lvlOverride".
        if (!reference.overrideStart && !reference.overrideLevel)
            continue;
        writer.startElement("w:lvlOverride");
        writer.attribute("w:ilvl", level);
        if (reference.overrideStart)
            writeValueElement(writer, "startOverride", reference.newStart);
        if (reference.overrideLevel)
            writeLevel(writer, documentModel, *reference.overrideLevel, level);
        writer.endElement();
    }
    writer.endElement();
}

} // namespace

// No numbering gives "numId" 0 at level 0; an invalid index gives no reference; otherwise the
// list's index plus one with the paragraph's own level.
std::optional<OpenXmlNumberingReference> numberingReferenceOf(const model::Paragraph& paragraph)
{
    const int32_t list = paragraph.ownNumberingListIndex();
    if (list == model::kNumberingListIndexNoNumbering)
        return OpenXmlNumberingReference{0, 0};
    if (!paragraph.pieceTable().isValidNumberingListIndex(list))
        return std::nullopt;
    return OpenXmlNumberingReference{list + 1, paragraph.ownListLevelIndex()};
}

std::optional<OpenXmlNumberingReference> numberingReferenceOf(const model::ParagraphStyle& style)
{
    const int32_t list = style.ownNumberingListIndex();
    const int32_t level = style.ownListLevelIndex();
    OpenXmlNumberingReference reference;
    // Level 0 is left out for styles, so a style with neither a list nor a level above 0 writes no
    // "numPr".
    if (level > 0)
        reference.levelIndex = level;
    if (list == model::kNumberingListIndexNoNumbering)
        reference.numberingId = 0;
    else if (style.documentModel().numbering().isValidNumberingListIndex(list))
        reference.numberingId = list + 1;
    if (!reference.numberingId && !reference.levelIndex)
        return std::nullopt;
    return reference;
}

void OpenXmlExporter::writeNumberingPart()
{
    const model::DocumentNumbering& numbering = documentModel_.numbering();
    XmlWriter writer;
    writer.startElement("w:numbering");
    writer.namespaceDeclaration("w", kWordNamespace);
    // Lists are numbered by position: "abstractNumId" is the abstract list's index, "numId" the
    // instance's index plus one (0 means "no list").
    for (int32_t index = 0; index < numbering.abstractNumberingListCount(); ++index)
        writeAbstractList(writer, documentModel_, numbering.abstractNumberingList(index), index);
    // Instances follow all abstract lists, since each refers to one by its index.
    for (int32_t index = 0; index < numbering.numberingListCount(); ++index)
        writeList(writer, documentModel_, numbering.numberingList(index), index);
    addPart("word/numbering.xml", kNumberingContentType, writer);
}

} // namespace velmo::formats
