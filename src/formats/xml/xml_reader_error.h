#pragma once

#include "core/editor_exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo::formats {

/// A document the XML reader cannot read: a syntax error, or something it refuses (a DTD, too deep
/// a nesting). It carries the reader's message and where the parser was; what() puts them together
/// as "word/document.xml, line 3, column 17: Unexpected end tag.", leaving out what is not known.
class XmlReaderError : public core::EditorException {
public:
    /// `documentName` may be empty; `line` 0 when the position is not known.
    XmlReaderError(std::string reason, std::string_view documentName, int32_t line, int32_t column);

    /// The message alone, such as "Unexpected end tag.".
    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }
    /// 1-based; 0 when not known.
    [[nodiscard]] int32_t line() const noexcept { return line_; }
    [[nodiscard]] int32_t column() const noexcept { return column_; }

private:
    std::string reason_;
    int32_t line_;
    int32_t column_;
};

} // namespace velmo::formats
