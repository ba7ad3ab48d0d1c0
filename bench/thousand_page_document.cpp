#include "thousand_page_document.h"

#include "core/file_io.h"
#include "formats/docx/open_xml_importer.h"
#include "model/document_model.h"

#include <filesystem>

namespace velmo::bench {

std::string thousandPageDocumentPath() { return std::string(VELMO_SHARED_DIR) + "/bench-docs/doc-1000p.docx"; }

bool loadThousandPageDocument(benchmark::State& state, model::DocumentModel& document)
{
    const std::string path = thousandPageDocumentPath();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("no benchmark document in the shared folder");
        return false;
    }
    formats::OpenXmlImporter(document, formats::OpenXmlDocumentImporterOptions{}).importContent(core::readFile(path));
    return true;
}

} // namespace velmo::bench
