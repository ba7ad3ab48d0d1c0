#include "platform/qt/layout_rendering.h"

#include "layout/painting/page_painter.h"
#include "layout/pages/document_layout.h"
#include "model/document_model.h"
#include "model/pictures/document_images.h"
#include "platform/codecs/standard_image_codec.h"
#include "platform/qt/pdf_subset_tags.h"
#include "platform/qt/qt_layout_painter.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace velmo::platform {

namespace {

/// Device units per inch of the PDF pages: fine enough that rounding never shows.
constexpr int kPdfResolution = 1440;

const IImageCodec& pictureCodec(const model::DocumentModel& document)
{
    static const StandardImageCodec fallback;
    const IImageCodec* codec = document.images().codec();
    return codec != nullptr ? *codec : fallback;
}

/// Draws one page onto an image already of the page's size.
class ImagePagePainter final : public QtLayoutPainter {
public:
    ImagePagePainter(QImage& image, int32_t unitsPerInch, double dpi, const IImageCodec& codec)
        : QtLayoutPainter(unitsPerInch, dpi, codec), image_(image)
    {
    }

    void beginPage(model::Size) override
    {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        setPainter(&painter_);
    }
    void endPage() override
    {
        setPainter(nullptr);
        painter_.end();
    }

private:
    QImage& image_;
    QPainter painter_;
};

/// Draws pages one after another into a PDF writer, each page sized as the layout says.
class PdfPagePainter final : public QtLayoutPainter {
public:
    PdfPagePainter(QPdfWriter& writer, int32_t unitsPerInch, const IImageCodec& codec)
        : QtLayoutPainter(unitsPerInch, kPdfResolution, codec), writer_(writer), unitsPerInch_(unitsPerInch)
    {
    }

    /// False once the output could not be opened.
    [[nodiscard]] bool isGood() const noexcept { return good_; }

    void beginPage(model::Size pageSize) override
    {
        if (!good_)
            return;
        const QSizeF points(std::max(1, pageSize.width) * 72.0 / unitsPerInch_,
                            std::max(1, pageSize.height) * 72.0 / unitsPerInch_);
        writer_.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF()));
        if (!painter_.isActive()) {
            good_ = painter_.begin(&writer_);
            if (!good_)
                return;
            painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        } else {
            writer_.newPage();
        }
        setPainter(&painter_);
    }
    void endPage() override { setPainter(nullptr); }

    /// Closes the file; true when it was written.
    bool finish()
    {
        if (!painter_.isActive())
            good_ = good_ && painter_.begin(&writer_); // a layout without pages still makes one blank page
        if (painter_.isActive())
            painter_.end();
        return good_;
    }

private:
    QPdfWriter& writer_;
    int32_t unitsPerInch_;
    QPainter painter_;
    bool good_ = true;
};

/// Rewrites the PDF at `path` with its subset fonts named as subsets; false when it cannot be
/// read back or written.
bool tagSubsetFonts(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    std::string pdf(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!tagSubsetFontNames(pdf))
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(pdf.data(), static_cast<qint64>(pdf.size())) == static_cast<qint64>(pdf.size());
}

} // namespace

QImage renderPageImage(const layout::DocumentLayout& layout, const model::DocumentModel& document,
                       const layout::IFontMeasurer& measurer, int32_t pageIndex, double dpi)
{
    if (pageIndex < 0 || pageIndex >= static_cast<int32_t>(layout.pages.size()) || !(dpi > 0) || layout.unitsPerInch <= 0)
        return {};
    const layout::Page& page = layout.pages[static_cast<size_t>(pageIndex)];
    const double width = std::ceil(page.bounds.width * dpi / layout.unitsPerInch);
    const double height = std::ceil(page.bounds.height * dpi / layout.unitsPerInch);
    if (!(width >= 1 && height >= 1 && width * height <= static_cast<double>(kMaxPageImagePixels)))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    ImagePagePainter painter(image, layout.unitsPerInch, dpi, pictureCodec(document));
    layout::PagePainter(document.mainPieceTable(), measurer, layout.unitsPerInch).paint(page, painter);
    return image;
}

bool renderPdf(const layout::DocumentLayout& layout, const model::DocumentModel& document,
               const layout::IFontMeasurer& measurer, const std::string& path)
{
    if (layout.unitsPerInch <= 0)
        return false;
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("VELMO Editor"));
    PdfPagePainter painter(writer, layout.unitsPerInch, pictureCodec(document));
    const layout::PagePainter pagePainter(document.mainPieceTable(), measurer, layout.unitsPerInch);
    for (const layout::Page& page : layout.pages) {
        pagePainter.paint(page, painter);
        if (!painter.isGood())
            break;
    }
    if (!painter.finish())
        return false;
    return tagSubsetFonts(path);
}

} // namespace velmo::platform
