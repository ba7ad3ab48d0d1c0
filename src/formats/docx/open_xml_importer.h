#pragma once

#include "core/positions.h"
#include "formats/document_importer_options.h"
#include "formats/document_model_importer.h"
#include "formats/docx/open_xml_attributes.h"
#include "formats/docx/open_xml_numbering_reader.h"
#include "formats/docx/open_xml_package.h"
#include "formats/docx/open_xml_property_reader.h"
#include "formats/docx/open_xml_reading.h"
#include "formats/docx/open_xml_theme_fonts.h"
#include "model/story/run_base.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmo::model {
class PieceTable;
class SectionHeaderFooterBase;
}

namespace velmo::formats {

class OpenXmlDrawingReader;
class StoryBuilder;
struct OpenXmlStyleNumbering;

/// Settings of the word-processing package reader.
struct OpenXmlDocumentImporterOptions : DocumentImporterOptions {
    /// A value that cannot be parsed is skipped (that value only) instead of failing the load.
    bool ignoreParseErrors = true;
};

/// Reads a word-processing package (DOCX) into a document: settings, styles, the main document
/// with its sections, tables, headers and footers, and the notes it refers to. Unknown elements
/// are skipped with their content. Damaged containers, XML that is not well formed anywhere in a
/// part that is read, and a missing main document raise errors; the caller then keeps nothing.
class OpenXmlImporter final : public DocumentModelImporter {
public:
    OpenXmlImporter(model::DocumentModel& documentModel, OpenXmlDocumentImporterOptions options);
    ~OpenXmlImporter() override;

    void importContent(std::span<const uint8_t> bytes) override;

    /// Alternative-format chunks nest at most this deep (a chunk that is a package with chunks of
    /// its own); deeper ones are left out.
    static constexpr int32_t kMaxChunkNestingLevel = 8;
    /// Chunks read at most in one load, nested ones included.
    static constexpr int32_t kMaxChunks = 1'000;

private:
    /// One part being read: its name and relations.
    struct PartContext {
        std::string name;
        OpenXmlRelationCollection relations;
    };

    // Package level (open_xml_importer.cpp).
    void importPackage(std::span<const uint8_t> bytes);
    /// A part the main document relates to by type, or the default file in the main part's folder.
    [[nodiscard]] std::optional<std::string> findRelatedPart(std::string_view typeWord, std::string_view defaultFileName) const;
    /// A reader of a part, positioned on its root element; none when the part is absent or has
    /// another root (for a `required` part that is the not-a-package error). XML errors propagate.
    /// Once its content is read, consumeInput() checks the rest of the part.
    [[nodiscard]] std::unique_ptr<XmlReader> openPart(const std::string& name, std::string_view rootName,
                                                      bool required = false) const;
    /// The styles part, if any, through OpenXmlStylesReader; what its styles say about lists goes
    /// into `styleNumbering`.
    void importStyles(OpenXmlStyleNumbering& styleNumbering);
    /// The theme part, if any, into themeFonts_: run properties of the styles and the text may name its fonts.
    void importTheme();
    /// The numbering part, if any, through numbering_: its lists, and those the styles name.
    void importNumbering(const OpenXmlStyleNumbering& styleNumbering);
    void importSections();
    void importHeaderFooter(const OpenXmlHeaderFooterReference& reference, model::SectionHeaderFooterBase*& target);
    void importNotes(std::string_view typeWord, std::string_view rootName, std::string_view noteName, model::RunKind kind);
    /// Makes the relations of the part `partName` the ones its content is read with.
    void enterPart(const OpenXmlRelationCollection& relations, std::string_view partName);

    [[nodiscard]] OpenXmlParagraphProperties emptyParagraphProperties() const;

    // Settings (open_xml_settings_reader.cpp).
    void readSettings(XmlReader& reader);
    /// "docVars": the variables DOCVARIABLE fields show.
    void readDocumentVariables(XmlReader& reader);
    /// The web settings part (open_xml_web_settings_reader.cpp): the body division's margins.
    void readWebSettings(XmlReader& reader);
    /// "documentProtection": the protection record (open_xml_document_protection_reader.cpp).
    void readDocumentProtection(const XmlReader& reader);
    /// A base64 attribute's bytes; none when it is missing or (parse errors ignored) unreadable.
    [[nodiscard]] std::optional<std::vector<uint8_t>> base64Attribute(const XmlReader& reader, std::string_view name) const;

    // Alternative-format chunks (open_xml_alternative_format_chunks.cpp).
    /// Notes the part an "altChunk" names and where its content goes.
    void recordAlternativeFormatChunk(XmlReader& reader, StoryBuilder& story);
    /// Reads each recorded chunk with the reader of its format and inserts its content, last first.
    void insertAlternativeFormatChunks();
    /// Reads a chunk's part into `fragment`; false when its format has no reader or it is damaged.
    bool readAlternativeFormatChunk(const std::string& partName, model::DocumentModel& fragment);

    // Story content (open_xml_content_reader.cpp).
    /// The children of "body", "hdr", "ftr", a note or a cell: paragraphs, tables and wrappers.
    void readBlockContent(XmlReader& reader, StoryBuilder& story);
    void readBlockElement(XmlReader& reader, StoryBuilder& story);
    void readParagraph(XmlReader& reader, StoryBuilder& story);
    void readParagraphContent(XmlReader& reader, StoryBuilder& story);
    void readRun(XmlReader& reader, StoryBuilder& story);
    void readRunContent(XmlReader& reader, StoryBuilder& story, int32_t propertiesIndex, int32_t styleIndex);
    void readHyperlink(XmlReader& reader, StoryBuilder& story);
    void readSimpleField(XmlReader& reader, StoryBuilder& story);
    /// Whether the "fldChar" begin or "fldSimple" the reader is on locks its field.
    [[nodiscard]] bool isLockedField(const XmlReader& reader) const;
    void readNoteReference(XmlReader& reader, StoryBuilder& story, model::RunKind kind);
    /// "bookmarkStart" and "bookmarkEnd" (open_xml_bookmark_reader.cpp), and the range permission
    /// marks; false for other elements.
    bool readBookmarkMark(XmlReader& reader, StoryBuilder& story);
    /// "permStart" and "permEnd" (open_xml_range_permission_reader.cpp); false for other elements.
    bool readRangePermissionMark(XmlReader& reader, StoryBuilder& story);
    void readTable(XmlReader& reader, StoryBuilder& story);
    /// A child of "tbl" other than its properties: rows, and wrappers around rows.
    void readTableContent(XmlReader& reader, StoryBuilder& story, OpenXmlTableProperties& table);
    void readTableRow(XmlReader& reader, StoryBuilder& story);
    /// A child of "tr" other than its properties: cells, and wrappers around cells.
    void readRowContent(XmlReader& reader, StoryBuilder& story, const std::function<void()>& startRow);
    void readTableCell(XmlReader& reader, StoryBuilder& story);
    /// Inserts text read from a "t" or "instrText": line ends become line breaks, other control
    /// characters are dropped.
    void insertRunText(StoryBuilder& story, std::u16string text);
    /// The content of a text box ("txbxContent") into its story.
    void readTextBoxStory(XmlReader& reader, model::PieceTable& pieceTable);

    OpenXmlDocumentImporterOptions options_;
    OpenXmlAttributes attributes_;
    OpenXmlStyleIds styleIds_;
    OpenXmlThemeFonts themeFonts_;
    OpenXmlPropertyReader properties_;
    /// The lists read, which paragraphs are put in as they are read.
    OpenXmlNumberingReader numbering_;
    std::unique_ptr<OpenXmlPackage> package_;
    std::string mainPartName_;
    std::string rootFolder_;
    OpenXmlRelationCollection mainRelations_;
    /// The relations of the part being read (the main part, a header or footer).
    const OpenXmlRelationCollection* currentRelations_ = nullptr;
    /// Pictures, floating objects and text boxes of the part being read.
    std::unique_ptr<OpenXmlDrawingReader> drawings_;
    /// Section properties in section order, as the body gives them.
    std::vector<OpenXmlSectionProperties> sections_;
    /// Notes referenced from the main story: XML id to the model's note index, per kind.
    std::map<std::string, int32_t> footNoteIds_;
    std::map<std::string, int32_t> endNoteIds_;
    /// Headers and footers already read, by part name, so sections that share a part share the story.
    std::unordered_map<std::string, model::SectionHeaderFooterBase*> headerFooterParts_;
    /// A chunk found in a story: the package part it is in and where its content goes.
    struct AlternativeFormatChunk {
        std::string partName;
        model::PieceTable* pieceTable;
        DocumentLogPosition logPosition;
    };
    std::vector<AlternativeFormatChunk> chunks_;
    /// How deep in chunks this package is (0 for the file itself), and the chunks the whole load
    /// may still read (shared with the readers of nested chunks; it outlives them).
    int32_t chunkNestingLevel_ = 0;
    int32_t ownChunkBudget_ = kMaxChunks;
    int32_t* chunkBudget_ = &ownChunkBudget_;
};

} // namespace velmo::formats
