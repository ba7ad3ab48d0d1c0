#include "platform/qt/qt_layout_painter.h"

#include "core/editor_exception.h"
#include "model/pictures/office_image.h"
#include "platform/image_codec.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmo::platform {

namespace {

/// How far synthetic italics lean: the horizontal shift per unit of height.
constexpr double kSyntheticItalicSlant = 0.2;
/// The width of the outline stroke that thickens synthetic bold, as a share of the em.
constexpr double kSyntheticBoldStroke = 1.0 / 24;
constexpr QRgb kPlaceholderFill = 0xFFF0F0F0;

QColor toQColor(model::AlphaColor color) { return QColor::fromRgba(color); }

/// Dash and gap lengths in line thicknesses; empty for a solid line.
QList<qreal> dashPattern(layout::LineStyle style)
{
    switch (style) {
    case layout::LineStyle::Dotted: return {1, 1};
    case layout::LineStyle::Dashed: return {4, 2};
    case layout::LineStyle::LongDashed: return {8, 3};
    case layout::LineStyle::DashDotted: return {4, 2, 1, 2};
    case layout::LineStyle::DashDotDotted: return {4, 2, 1, 2, 1, 2};
    case layout::LineStyle::Solid:
    case layout::LineStyle::Double:
    case layout::LineStyle::Wave:
    case layout::LineStyle::DoubleWave: return {};
    }
    return {};
}

/// A zigzag along start..end swinging one thickness to each side of it.
QPainterPath wavePath(QPointF start, QPointF end, QPointF normal, double thickness)
{
    const double amplitude = thickness;
    const double halfPeriod = std::max(thickness * 3, 1.5);
    const QPointF along = end - start;
    const double length = std::hypot(along.x(), along.y());
    QPainterPath path(start);
    if (length <= 0)
        return path;
    const QPointF unit = along / length;
    double side = -1;
    for (double travelled = halfPeriod / 2; travelled < length; travelled += halfPeriod, side = -side)
        path.lineTo(start + unit * travelled + normal * (amplitude * side));
    path.lineTo(end);
    return path;
}

} // namespace

QtLayoutPainter::QtLayoutPainter(int32_t unitsPerInch, double deviceDpi, const IImageCodec& codec)
    : scale_(deviceDpi / std::max(unitsPerInch, 1)), codec_(codec)
{
}

QtLayoutPainter::~QtLayoutPainter() = default;

void QtLayoutPainter::drawGlyphRun(const layout::GlyphRun& run, model::Point origin, model::AlphaColor color)
{
    const double pixelSize = toDevice(run.emSize);
    if (painter_ == nullptr || !(pixelSize > 0) || run.glyphIndices.size() != run.xPositions.size())
        return;
    painter_->save();
    painter_->setPen(toQColor(color));
    painter_->translate(toDevice(origin.x), toDevice(origin.y));
    if (run.syntheticItalic)
        painter_->shear(-kSyntheticItalicSlant, 0);
    if (run.fontFile.empty()) {
        drawCharacters(run, pixelSize);
    } else if (const QRawFont* font = fonts_.font(run.fontFile, run.faceIndex, pixelSize)) {
        QList<quint32> glyphs(run.glyphIndices.begin(), run.glyphIndices.end());
        QList<QPointF> positions;
        positions.reserve(static_cast<qsizetype>(run.xPositions.size()));
        for (const double x : run.xPositions)
            positions.append(QPointF(toDevice(x), 0));
        QGlyphRun glyphRun;
        glyphRun.setRawFont(*font);
        glyphRun.setGlyphIndexes(glyphs);
        glyphRun.setPositions(positions);
        painter_->drawGlyphRun(QPointF(0, 0), glyphRun);
        if (run.syntheticBold)
            drawEmboldening(run, *font, pixelSize);
    }
    painter_->restore();
}

void QtLayoutPainter::drawCharacters(const layout::GlyphRun& run, double pixelSize)
{
    // Fonts without a file (the fixed-metrics test font) index glyphs by character; any font the
    // system has shows them at the measured pen positions.
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(run.syntheticBold);
    painter_->setFont(font);
    for (size_t index = 0; index < run.glyphIndices.size(); ++index) {
        const char32_t character = run.glyphIndices[index];
        painter_->drawText(QPointF(toDevice(run.xPositions[index]), 0), QString::fromUcs4(&character, 1));
    }
}

void QtLayoutPainter::drawEmboldening(const layout::GlyphRun& run, const QRawFont& font, double pixelSize)
{
    // The glyphs drawn above keep the text selectable in a PDF; their thickened outline is drawn
    // over them as a path, which adds no text.
    QPainterPath outlines;
    for (size_t index = 0; index < run.glyphIndices.size(); ++index)
        outlines.addPath(font.pathForGlyph(run.glyphIndices[index]).translated(toDevice(run.xPositions[index]), 0));
    QPen pen(painter_->pen().color(), pixelSize * kSyntheticBoldStroke);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_->strokePath(outlines, pen);
}

void QtLayoutPainter::fillRectangle(const model::Rectangle& bounds, model::AlphaColor color)
{
    if (painter_ == nullptr || bounds.width <= 0 || bounds.height <= 0)
        return;
    painter_->fillRect(QRectF(toDevice(bounds.x), toDevice(bounds.y), toDevice(bounds.width), toDevice(bounds.height)),
                       toQColor(color));
}

void QtLayoutPainter::drawLine(const model::Rectangle& bounds, model::AlphaColor color, layout::LineStyle style)
{
    if (painter_ == nullptr || bounds.width <= 0 || bounds.height <= 0)
        return;
    const QRectF rect(toDevice(bounds.x), toDevice(bounds.y), toDevice(bounds.width), toDevice(bounds.height));
    const bool horizontal = bounds.width >= bounds.height;
    const double thickness = horizontal ? rect.height() : rect.width();
    const QPointF start = horizontal ? QPointF(rect.left(), rect.center().y()) : QPointF(rect.center().x(), rect.top());
    const QPointF end = horizontal ? QPointF(rect.right(), rect.center().y()) : QPointF(rect.center().x(), rect.bottom());
    const QPointF normal = horizontal ? QPointF(0, 1) : QPointF(1, 0);

    QPen pen(toQColor(color), thickness, Qt::SolidLine, Qt::FlatCap);
    const QList<qreal> dashes = dashPattern(style);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    painter_->save();
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    // Double lines keep a gap of one thickness below (or beside) the line the layout placed.
    const bool twice = style == layout::LineStyle::Double || style == layout::LineStyle::DoubleWave;
    for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
        const QPointF offset = normal * (copy * 2 * thickness);
        // A wave swings below the line's place, never up into the text above it.
        if (style == layout::LineStyle::Wave || style == layout::LineStyle::DoubleWave)
            painter_->drawPath(wavePath(start + offset + normal * thickness, end + offset + normal * thickness, normal, thickness));
        else
            painter_->drawLine(start + offset, end + offset);
    }
    painter_->restore();
}

void QtLayoutPainter::drawImage(const model::Rectangle& bounds, const model::OfficeImage& image)
{
    if (painter_ == nullptr || bounds.width <= 0 || bounds.height <= 0)
        return;
    const QRectF target(toDevice(bounds.x), toDevice(bounds.y), toDevice(bounds.width), toDevice(bounds.height));
    const QImage& pixels = decodedImage(image);
    if (!pixels.isNull()) {
        painter_->drawImage(target, pixels);
        return;
    }
    painter_->save();
    painter_->setPen(QPen(Qt::black, 0));
    painter_->setBrush(QColor::fromRgba(kPlaceholderFill));
    painter_->drawRect(target);
    painter_->restore();
}

const QImage& QtLayoutPainter::decodedImage(const model::OfficeImage& image)
{
    auto found = images_.find(&image);
    if (found != images_.end())
        return found->second;
    QImage pixels;
    if (!image.isMetafile() && image.loadError().empty()) {
        try {
            const RgbaImage decoded = codec_.decode(image.bytes());
            pixels = QImage(decoded.width, decoded.height, QImage::Format_RGBA8888);
            const size_t rowBytes = static_cast<size_t>(decoded.width) * 4;
            for (int32_t row = 0; row < decoded.height && !pixels.isNull(); ++row)
                std::memcpy(pixels.scanLine(row), decoded.pixels.data() + row * rowBytes, rowBytes);
        } catch (const core::EditorException&) {
            pixels = QImage();
        }
    }
    return images_.emplace(&image, std::move(pixels)).first->second;
}

} // namespace velmo::platform
