// The web settings part, written only for a document whose body has web margins.
#include "formats/docx/open_xml_exporter.h"
#include "formats/docx/open_xml_property_writer.h"
#include "model/document_model.h"

namespace velmo::formats {

namespace {

constexpr std::string_view kContentTypeWebSettings = "application/vnd.openxmlformats-officedocument.wordprocessingml.webSettings+xml";
/// The body division's id: only paragraphs that name a division refer to it, and none is written.
constexpr int32_t kBodyDivisionId = 1;

} // namespace

void OpenXmlExporter::writeWebSettingsPart()
{
    const model::WebSettings& web = documentModel_.documentInfo().webSettings;
    if (!web.isBodyMarginsSet())
        return;
    XmlWriter writer;
    writer.startElement("w:webSettings");
    writer.namespaceDeclaration("w", kWordNamespace);
    writer.startElement("w:divs");
    writer.startElement("w:div");
    writer.attribute("w:id", kBodyDivisionId);
    writeOnOffElement(writer, "bodyDiv", true);
    writeValueElement(writer, "marLeft", web.leftMargin);
    writeValueElement(writer, "marRight", web.rightMargin);
    writeValueElement(writer, "marTop", web.topMargin);
    writeValueElement(writer, "marBottom", web.bottomMargin);
    writer.endElement();
    writer.endElement();
    addPart("word/webSettings.xml", kContentTypeWebSettings, writer);
}

} // namespace velmo::formats
