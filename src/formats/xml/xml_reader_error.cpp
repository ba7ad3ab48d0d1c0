#include "formats/xml/xml_reader_error.h"

#include <utility>

namespace velmo::formats {

namespace {

std::string fullMessage(std::string_view reason, std::string_view documentName, int32_t line, int32_t column)
{
    std::string place(documentName);
    if (line > 0) {
        place += place.empty() ? "Line " : ", line ";
        place += std::to_string(line) + ", column " + std::to_string(column);
    }
    return place.empty() ? std::string(reason) : place + ": " + std::string(reason);
}

} // namespace

XmlReaderError::XmlReaderError(std::string reason, std::string_view documentName, int32_t line, int32_t column)
    : core::EditorException(fullMessage(reason, documentName, line, column)), reason_(std::move(reason)), line_(line),
      column_(column)
{
}

} // namespace velmo::formats
