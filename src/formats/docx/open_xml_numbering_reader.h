#pragma once

#include "formats/docx/open_xml_property_reader.h"
#include "formats/docx/open_xml_reading.h"

#include <cstdint>
#include <unordered_map>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::formats {

struct OpenXmlStyleNumbering;
struct ParagraphEnd;

/// Reads the numbering part: makes the document's lists of its abstract lists (with their levels)
/// and list instances (with their overrides), gives the styles read before them the lists they
/// name, and then puts each paragraph in the list its "numPr" names.
class OpenXmlNumberingReader {
public:
    OpenXmlNumberingReader(model::DocumentModel& documentModel, const OpenXmlAttributes& attributes, const OpenXmlPropertyReader& properties,
                           const OpenXmlStyleIds& styleIds) noexcept;
    OpenXmlNumberingReader(const OpenXmlNumberingReader&) = delete;
    OpenXmlNumberingReader& operator=(const OpenXmlNumberingReader&) = delete;

    /// Makes the lists of the part whose root element `reader` is on (it ends on the end tag), or
    /// none when `reader` is null (a package without numbering), and gives the styles theirs.
    /// `emptyParagraph` is the record each level's "pPr" is read into.
    void read(XmlReader* reader, const OpenXmlStyleNumbering& styleNumbering, OpenXmlParagraphProperties emptyParagraph);
    /// The list a paragraph's "numPr" puts it in; a "numId" of 0 over a style's list takes that
    /// list away together with the indents it gave.
    void applyParagraphNumbering(OpenXmlParagraphProperties& properties, ParagraphEnd& end) const;

private:
    model::DocumentModel& documentModel_;
    const OpenXmlAttributes& attributes_;
    const OpenXmlPropertyReader& properties_;
    const OpenXmlStyleIds& styleIds_;
    /// Lists by "numId": the index of the list instance made for it.
    std::unordered_map<int32_t, int32_t> listIndices_;
};

} // namespace velmo::formats
