#include "formats/built_in/built_in_formats.h"

#include "formats/document_formats_registry.h"
#include "formats/docx/open_xml_format.h"
#include "formats/plain_text_format.h"

#include <memory>
#include <mutex>

namespace velmo::formats {

void registerBuiltInFormats()
{
    // The registry itself is not locked: registering once before any reader runs keeps it read-only
    // while documents are read on other threads.
    static std::once_flag once;
    std::call_once(once, [] {
        DocumentFormatsRegistry::registerImportFormat(std::make_unique<PlainTextImportFormat>());
        DocumentFormatsRegistry::registerExportFormat(std::make_unique<PlainTextExportFormat>());
        DocumentFormatsRegistry::registerImportFormat(std::make_unique<OpenXmlImportFormat>());
        DocumentFormatsRegistry::registerExportFormat(std::make_unique<OpenXmlExportFormat>());
    });
}

} // namespace velmo::formats
