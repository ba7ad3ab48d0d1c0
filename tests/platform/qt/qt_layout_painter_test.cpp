#include "platform/qt/qt_layout_painter.h"

#include "model/pictures/picture_test_support.h"
#include "layout/fonts/freetype_font_measurer.h"
#include "platform/qt/font_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace velmo::platform {
namespace {

/// One page drawn onto an image at one device pixel per layout unit.
class ImageTestPainter final : public QtLayoutPainter {
public:
    ImageTestPainter() : QtLayoutPainter(96, 96, model::testCodec()), image_(200, 100, QImage::Format_RGB32) {}

    void beginPage(model::Size) override
    {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        setPainter(&painter_);
    }
    void endPage() override
    {
        setPainter(nullptr);
        painter_.end();
    }
    [[nodiscard]] const QImage& image() const noexcept { return image_; }

private:
    QImage image_;
    QPainter painter_;
};

bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

/// The mean x of the dark pixels of rows top..bottom.
double inkCentre(const QImage& image, int top, int bottom)
{
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixel(x, y))) {
                sum += x;
                ++count;
            }
        }
    }
    return count == 0 ? 0 : sum / count;
}

TEST(QtLayoutPainterTest, SyntheticBoldThickensAndSyntheticItalicLeans)
{
    // This painter's layout unit is the pixel: an em of 60.
    layout::FreeTypeFontMeasurer measurer(96);
    const int32_t font = measurer.fontIndex({testing::kTestFamily, 90, false, false});
    const layout::GlyphRun plain = measurer.glyphRuns(font, u"II").front();
    ASSERT_FALSE(plain.fontFile.empty());
    ASSERT_DOUBLE_EQ(plain.emSize, 60);
    const auto draw = [&](bool bold, bool italic) {
        layout::GlyphRun run = plain;
        run.syntheticBold = bold;
        run.syntheticItalic = italic;
        ImageTestPainter painter;
        painter.beginPage({200, 100});
        painter.drawGlyphRun(run, {40, 80}, model::opaqueColor(0, 0, 0));
        painter.endPage();
        return painter.image();
    };
    const QImage regular = draw(false, false);
    const QImage bold = draw(true, false);
    const QImage italic = draw(false, true);
    const int regularInk = darkPixels(regular, regular.rect());
    ASSERT_GT(regularInk, 100);
    EXPECT_GT(darkPixels(bold, bold.rect()), regularInk * 11 / 10);
    // Upright strokes keep their place from foot to top; slanted ones move right as they rise.
    EXPECT_NEAR(inkCentre(regular, 40, 50), inkCentre(regular, 70, 78), 1.0);
    EXPECT_GT(inkCentre(italic, 40, 50) - inkCentre(italic, 70, 78), 3.0);
}

TEST(QtLayoutPainterTest, LineStylesDrawTheirPatterns)
{
    struct Case {
        const char* name;
        layout::LineStyle style;
        int minInk;    // dark pixels along the line's band
        int maxInk;
        int bandsBelow; // dark pixels in the band one thickness below the line
    };
    // A 4-pixel line from x 10 to 190 at y 40..44; a solid one fills 180 x 4 pixels.
    const Case cases[] = {
        {"solid", layout::LineStyle::Solid, 700, 740, 0},
        {"dotted", layout::LineStyle::Dotted, 300, 420, 0},
        {"dashed", layout::LineStyle::Dashed, 420, 560, 0},
        {"double", layout::LineStyle::Double, 700, 740, 600},
        {"wave", layout::LineStyle::Wave, 150, 700, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageTestPainter painter;
        painter.beginPage({200, 100});
        painter.drawLine({10, 40, 180, 4}, model::opaqueColor(0, 0, 0), c.style);
        painter.endPage();
        const int ink = darkPixels(painter.image(), QRect(10, 40, 180, 4));
        EXPECT_GE(ink, c.minInk);
        EXPECT_LE(ink, c.maxInk);
        if (c.bandsBelow == 0)
            EXPECT_EQ(darkPixels(painter.image(), QRect(0, 46, 200, 54)), 0);
        else
            EXPECT_GE(darkPixels(painter.image(), QRect(0, 46, 200, 54)), c.bandsBelow);
    }
}

TEST(QtLayoutPainterTest, PictureThatCannotBeDecodedIsAFramedPlaceholder)
{
    model::DocumentModel document(nullptr, &model::testCodec());
    const auto picture = model::pngPicture(document, 4, 4, 96, 0x00FF00FF);
    ImageTestPainter painter;
    painter.beginPage({200, 100});
    painter.drawImage({10, 10, 40, 40}, picture->image());
    const std::vector<uint8_t> garbage(64, 0x42);
    const auto unreadable = model::OfficeImage::createUnreadable(&model::testCodec(), garbage, "damaged");
    painter.drawImage({100, 10, 40, 40}, *unreadable);
    painter.endPage();
    EXPECT_EQ(painter.image().pixel(30, 30), qRgb(0, 255, 0));
    EXPECT_EQ(painter.image().pixel(120, 30), qRgb(0xF0, 0xF0, 0xF0)) << "light inside";
    EXPECT_TRUE(isDark(painter.image().pixel(100, 30))) << "framed";
}

} // namespace
} // namespace velmo::platform
