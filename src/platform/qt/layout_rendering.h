#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace velmo::layout {
struct DocumentLayout;
class IFontMeasurer;
}

namespace velmo::model {
class DocumentModel;
}

namespace velmo::platform {

/// Largest page image renderPageImage makes, in pixels.
inline constexpr int64_t kMaxPageImagePixels = 0x4000000;

/// Page `pageIndex` of `layout` drawn on white at `dpi`, its size the page's. `measurer` is the
/// one the layout was made with. A null image for a page that does not exist, a dpi that is not
/// positive or a page larger than kMaxPageImagePixels. Needs a GUI application (ensureGuiApplication).
[[nodiscard]] QImage renderPageImage(const layout::DocumentLayout& layout, const model::DocumentModel& document,
                                     const layout::IFontMeasurer& measurer, int32_t pageIndex, double dpi);

/// Every page of `layout` as a PDF file at `path`, each page its own size, the fonts embedded as
/// subsets and the text extractable. False when the file cannot be written. Needs a GUI application.
[[nodiscard]] bool renderPdf(const layout::DocumentLayout& layout, const model::DocumentModel& document,
                             const layout::IFontMeasurer& measurer, const std::string& path);

} // namespace velmo::platform
