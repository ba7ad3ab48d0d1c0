// The protection record in the settings part.
#include "formats/docx/open_xml_exporter.h"

#include "formats/docx/open_xml_base64.h"
#include "model/document_model.h"

namespace velmo::formats {

void OpenXmlExporter::writeDocumentProtection(XmlWriter& writer) const
{
    const model::DocumentProtectionInfo& info = documentModel_.protectionProperties().info();
    // Written whenever it holds anything, so that what a file brought (enforcement of a kind of
    // protection other than read-only, a password) survives a save.
    if (info == model::DocumentProtectionInfo{})
        return;
    writer.startElement("w:documentProtection");
    writer.attribute("w:edit", info.protectionType == model::DocumentProtectionType::ReadOnly ? "readOnly" : "none");
    writer.attribute("w:enforcement", info.enforceProtection ? "1" : "0");
    if (!info.passwordHash.empty()) {
        writer.attribute("w:cryptProviderType", "rsaFull");
        writer.attribute("w:cryptAlgorithmClass", "hash");
        writer.attribute("w:cryptAlgorithmType", "typeAny");
        writer.attribute("w:cryptAlgorithmSid", static_cast<int32_t>(info.hashAlgorithmType));
        // The count the hash was made with, even 0: any other would make the password fail.
        writer.attribute("w:cryptSpinCount", info.hashIterationCount);
        writer.attribute("w:hash", encodeBase64(info.passwordHash));
        writer.attribute("w:salt", encodeBase64(info.passwordPrefix));
    }
    writer.endElement();
}

} // namespace velmo::formats
