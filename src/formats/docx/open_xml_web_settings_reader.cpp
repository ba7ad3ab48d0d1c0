// The web settings part: the margins of the document's body as a web page.
#include "formats/docx/open_xml_importer.h"
#include "model/document_model.h"

namespace velmo::formats {

void OpenXmlImporter::readWebSettings(XmlReader& reader)
{
    std::optional<model::WebSettings> body;
    forEachChildElement(reader, [&] {
        if (!isWordElement(reader) || reader.localName() != "divs") {
            reader.skipSubtree();
            return;
        }
        forEachChildElement(reader, [&] {
            if (!isWordElement(reader) || reader.localName() != "div") {
                reader.skipSubtree();
                return;
            }
            // Divisions nested in this one ("divsChild") describe parts of it, not the body.
            bool isBody = false;
            model::WebSettings margins;
            forEachChildElement(reader, [&] {
                const std::string_view name = reader.localName();
                if (isWordElement(reader)) {
                    if (name == "bodyDiv")
                        isBody = attributes_.onOff(reader, "val", true);
                    else if (name == "marLeft")
                        margins.leftMargin = attributes_.integer(reader, "val", 0);
                    else if (name == "marRight")
                        margins.rightMargin = attributes_.integer(reader, "val", 0);
                    else if (name == "marTop")
                        margins.topMargin = attributes_.integer(reader, "val", 0);
                    else if (name == "marBottom")
                        margins.bottomMargin = attributes_.integer(reader, "val", 0);
                }
                reader.skipSubtree();
            });
            if (isBody && !body)
                body = margins;
        });
    });
    if (body)
        documentModel_.changeDocumentInfo([&](model::DocumentInfo& info) { info.webSettings = *body; });
}

} // namespace velmo::formats
