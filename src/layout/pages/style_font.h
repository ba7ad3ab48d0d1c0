#pragma once

#include <cstdint>
#include <string_view>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::layout {

class IFontMeasurer;

/// The measurer's font for text of the document's character style `characterStyleName` (no such
/// style, or an empty name: plain text) over the "Normal" paragraph style and the document defaults.
[[nodiscard]] int32_t styleFontIndex(const model::DocumentModel& document, IFontMeasurer& measurer, std::u16string_view characterStyleName);

} // namespace velmo::layout
