#pragma once

#include "formats/docx/open_xml_numbering_values.h"
#include "formats/docx/open_xml_property_reader.h"
#include "formats/docx/open_xml_reading.h"
#include "model/styles/style_base.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::formats {

/// What the styles part says about lists, kept until the numbering part has made them.
struct OpenXmlStyleNumbering {
    /// Paragraph styles by index, with their "numPr".
    std::vector<std::pair<int32_t, OpenXmlNumberingReference>> paragraphStyles;
    /// Numbering styles by index, with the "numId" of the list each stands for.
    std::vector<std::pair<int32_t, int32_t>> numberingStyles;
};

/// Reads the styles part into the document: its defaults, and its paragraph, character, table,
/// table cell and numbering styles, which are linked to their parents, next and linked styles once
/// all are known. Each style's id goes into the style ids the other readers find styles by; what
/// styles say about lists goes into `numbering` for the numbering reader.
class OpenXmlStylesReader {
public:
    /// Styles read at most: word processors keep a few thousand, and each costs time to link.
    static constexpr int32_t kMaxStyles = 10'000;

    /// `emptyParagraph` is the record each style's "pPr" is read into.
    OpenXmlStylesReader(model::DocumentModel& documentModel, const OpenXmlAttributes& attributes, const OpenXmlPropertyReader& properties,
                        OpenXmlStyleIds& styleIds, OpenXmlStyleNumbering& numbering, OpenXmlParagraphProperties emptyParagraph);
    OpenXmlStylesReader(const OpenXmlStylesReader&) = delete;
    OpenXmlStylesReader& operator=(const OpenXmlStylesReader&) = delete;

    /// Starts on the part's root element and ends on its end tag.
    void read(XmlReader& reader);

private:
    /// A style's references to other styles, resolved once every style is known.
    struct StyleLinks {
        model::StyleType type;
        int32_t index;
        std::string basedOn;
        std::string next;
        /// The id of the linked style of the other kind (paragraph and character styles).
        std::string linked;
    };

    void readDocumentDefaults(XmlReader& reader, model::CharacterFormattingBase& characterDefaults,
                              model::ParagraphFormattingBase& paragraphDefaults) const;
    void readStyle(XmlReader& reader, std::vector<StyleLinks>& links);
    void resolveStyleLinks(const std::vector<StyleLinks>& links);
    /// Pairs the two styles unless either index is -1 or either is paired already.
    void linkStyles(int32_t paragraphStyleIndex, int32_t characterStyleIndex);

    model::DocumentModel& documentModel_;
    const OpenXmlAttributes& attributes_;
    const OpenXmlPropertyReader& properties_;
    OpenXmlStyleIds& styleIds_;
    OpenXmlStyleNumbering& numbering_;
    OpenXmlParagraphProperties emptyParagraph_;
    /// Style names to indices by kind, filled on first use from the styles the document has.
    std::unordered_map<std::u16string, int32_t> paragraphStyleNames_;
    std::unordered_map<std::u16string, int32_t> characterStyleNames_;
    std::unordered_map<std::u16string, int32_t> tableStyleNames_;
    std::unordered_map<std::u16string, int32_t> tableCellStyleNames_;
    int32_t stylesRead_ = 0;
};

} // namespace velmo::formats
