// The settings part.
#include "core/unicode_text.h"
#include "formats/docx/open_xml_importer.h"
#include "model/document_model.h"

#include <algorithm>

namespace velmo::formats {

namespace {

/// Adding a variable searches those before it by name, so a hostile part is cut here.
constexpr int32_t kMaxDocumentVariables = 4096;

} // namespace

void OpenXmlImporter::readSettings(XmlReader& reader)
{
    model::DocumentInfo info = documentModel_.documentInfo();
    forEachChildElement(reader, [&] {
        const std::string_view name = reader.localName();
        if (!isWordElement(reader)) {
            reader.skipSubtree();
            return;
        }
        if (name == "defaultTabStop") {
            const int32_t width = attributes_.integer(reader, "val", 0);
            if (width > 0)
                info.defaultTabWidth = std::min(width, 31680);
        } else if (name == "autoHyphenation") {
            info.hyphenateDocument = attributes_.onOff(reader, "val", true);
        } else if (name == "evenAndOddHeaders") {
            info.differentOddAndEvenPages = attributes_.onOff(reader, "val", true);
        } else if (name == "displayBackgroundShape") {
            info.displayBackgroundShape = attributes_.onOff(reader, "val", true);
        } else if (name == "documentProtection") {
            readDocumentProtection(reader);
        } else if (name == "docVars") {
            readDocumentVariables(reader);
            return;
        }
        reader.skipSubtree();
    });
    documentModel_.changeDocumentInfo([&](model::DocumentInfo& target) { target = info; });
}

void OpenXmlImporter::readDocumentVariables(XmlReader& reader)
{
    model::DocumentVariableCollection& variables = documentModel_.variables();
    forEachChildElement(reader, [&] {
        if (isWordElement(reader) && reader.localName() == "docVar" && variables.count() < kMaxDocumentVariables) {
            const std::string_view variableName = OpenXmlAttributes::text(reader, "name").value_or("");
            if (!variableName.empty())
                variables.add(core::utf8ToUtf16(variableName), core::utf8ToUtf16(OpenXmlAttributes::text(reader, "val").value_or("")));
        }
        reader.skipSubtree();
    });
}

} // namespace velmo::formats
