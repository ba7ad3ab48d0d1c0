#include "platform/qt/layout_rendering.h"

#include "layout/fonts/fixed_font_measurer.h"
#include "layout/fonts/freetype_font_measurer.h"
#include "layout/painting/page_fixture.h"
#include "layout/pages/document_layout.h"
#include "model/document_model.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/picture_test_support.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "platform/qt/font_test_support.h"
#include "support/temporary_folder.h"
#include "support/single_column_page.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace velmo::platform {
namespace {

using layout::BoxKind;

constexpr double kDpi = 96;
constexpr double kPixelsPerTwip = kDpi / 1440;

/// A word drawn by a test, where the layout put it.
struct PlacedWord {
    std::string text;
    model::Rectangle bounds; // from ascent above the baseline to descent below, in twips
    int32_t baseline = 0;
};

bool isDark(QRgb pixel) { return qGray(pixel) < 128; }
bool isYellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 80; }

QRect toPixels(const model::Rectangle& bounds, int margin)
{
    return QRect(static_cast<int>(bounds.x * kPixelsPerTwip) - margin, static_cast<int>(bounds.y * kPixelsPerTwip) - margin,
                 static_cast<int>(bounds.width * kPixelsPerTwip) + 2 * margin + 1,
                 static_cast<int>(bounds.height * kPixelsPerTwip) + 2 * margin + 1);
}

int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

std::string runCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        ::pclose(pipe);
    }
    return output;
}

bool hasPoppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1") == 0; }

/// Lays the paragraphs of a document out by hand, one row each, word by word from the left margin.
class HandLayout {
public:
    HandLayout(const model::PieceTable& pieceTable, layout::IFontMeasurer& measurer, int32_t sizeInHalfPoints)
        : pieceTable_(pieceTable), measurer_(measurer), font_(measurer.fontIndex({testing::kTestFamily, sizeInHalfPoints, false, false}))
    {
        layout_.pages.push_back(layout::testing::letterPage());
    }

    /// Appends the row of `paragraphIndex` at `top`; returns it.
    layout::Row& addRow(int32_t paragraphIndex, int32_t top)
    {
        const layout::FontInfo& info = measurer_.fontInfo(font_);
        layout::Row row = layout::testing::row(paragraphIndex, top, info.lineSpacing, info.ascentAndFree(), {});
        const int32_t baseline = top + info.ascentAndFree();
        const model::Paragraph& paragraph = pieceTable_.paragraph(ParagraphIndex(paragraphIndex));
        int32_t x = row.bounds.x;
        for (RunIndex runIndex = paragraph.firstRunIndex(); runIndex <= paragraph.lastRunIndex(); ++runIndex) {
            const std::u16string text = pieceTable_.runText(runIndex);
            if (pieceTable_.run(runIndex).kind() != model::RunKind::Text)
                continue;
            for (size_t start = 0; start < text.size();) {
                const bool space = text[start] == u' ';
                size_t end = start;
                while (end < text.size() && (text[end] == u' ') == space)
                    ++end;
                const std::u16string_view piece = std::u16string_view(text).substr(start, end - start);
                const int32_t width = measurer_.textWidth(font_, piece);
                row.boxes.push_back(layout::testing::box(space ? BoxKind::SingleSpace : BoxKind::Text, runIndex.value(),
                                                         static_cast<int32_t>(start), static_cast<int32_t>(end) - 1, x, width, font_));
                if (!space) {
                    words_.push_back({std::string(piece.begin(), piece.end()),
                                      {x, baseline - info.ascentAndFree(), width, info.ascentAndFree() + info.descent}, baseline});
                }
                x += width;
                start = end;
            }
        }
        layout::Column& column = velmo::testing::singleColumn(layout_.pages.back());
        column.rows.push_back(row);
        return column.rows.back();
    }

    [[nodiscard]] layout::DocumentLayout& layout() noexcept { return layout_; }
    [[nodiscard]] const std::vector<PlacedWord>& words() const noexcept { return words_; }
    [[nodiscard]] int32_t font() const noexcept { return font_; }

private:
    const model::PieceTable& pieceTable_;
    layout::IFontMeasurer& measurer_;
    int32_t font_;
    layout::DocumentLayout layout_;
    std::vector<PlacedWord> words_;
};

class LayoutRenderingTest : public ::testing::Test {
protected:
    LayoutRenderingTest()
    {
        model::PieceTable& story = document_.mainPieceTable();
        story.insertText(DocumentLogPosition(0), u"Hello world");
        story.insertParagraph(DocumentLogPosition(11));
        story.insertText(DocumentLogPosition(12), u"Second line");
    }

    /// The two paragraphs laid out, 12 pt, a row each, with "Hello" and "world" highlighted
    /// between them and "Second" underlined.
    std::unique_ptr<HandLayout> twoRows(layout::IFontMeasurer& measurer)
    {
        auto hand = std::make_unique<HandLayout>(document_.mainPieceTable(), measurer, 24);
        layout::Row& first = hand->addRow(0, 1440);
        const layout::Box& space = first.boxes[1];
        highlight_ = {space.bounds.x, first.bounds.y, space.bounds.width, first.bounds.height};
        first.extendedBoxes.push_back({layout::ExtendedBoxKind::Highlight, highlight_, model::opaqueColor(255, 255, 0), 0});
        layout::Row& second = hand->addRow(1, 1440 + first.bounds.height);
        const PlacedWord& secondWord = hand->words()[2];
        underline_ = {secondWord.bounds.x, secondWord.baseline + 40, secondWord.bounds.width, 30};
        second.extendedBoxes.push_back({layout::ExtendedBoxKind::Underline, underline_, model::kEmptyColor, 1});
        return hand;
    }

    model::DocumentModel document_{nullptr, &model::testCodec()};
    model::Rectangle highlight_;
    model::Rectangle underline_;
};

TEST_F(LayoutRenderingTest, PageImageHasTextWhereTheLayoutPutItAndNowhereElse)
{
    layout::FixedFontMeasurer fixed;
    layout::FreeTypeFontMeasurer installed(1440);
    struct Case {
        const char* name;
        layout::IFontMeasurer* measurer;
    };
    for (const Case& c : {Case{"fixed-metrics font", &fixed}, Case{"installed font", &installed}}) {
        SCOPED_TRACE(c.name);
        const auto hand = twoRows(*c.measurer);
        const QImage image = renderPageImage(hand->layout(), document_, *c.measurer, 0, kDpi);
        ASSERT_EQ(image.size(), QSize(816, 1056));

        std::vector<QRect> inked{toPixels(underline_, 1)};
        for (const PlacedWord& word : hand->words()) {
            SCOPED_TRACE(word.text);
            EXPECT_GT(countPixels(image, toPixels(word.bounds, 0), isDark), 10);
            inked.push_back(toPixels(word.bounds, 2));
        }
        EXPECT_GE(countPixels(image, toPixels(underline_, 1), isDark), static_cast<int>(underline_.width * kPixelsPerTwip));
        int darkOutside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool allowed = std::any_of(inked.begin(), inked.end(), [&](const QRect& area) { return area.contains(x, y); });
                darkOutside += !allowed && isDark(image.pixel(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(darkOutside, 0) << "ink outside the words";

        const QRect highlight = toPixels(highlight_, 0);
        EXPECT_TRUE(isYellow(image.pixel(highlight.center())));
        EXPECT_EQ(countPixels(image, image.rect(), isYellow), countPixels(image, toPixels(highlight_, 1), isYellow));
    }
}

TEST_F(LayoutRenderingTest, InlinePictureStandsOnTheBaseline)
{
    layout::FixedFontMeasurer measurer;
    const auto picture = model::pngPicture(document_, 20, 10, 96, 0xFF0000FF);
    model::insertInlinePicture(document_.mainPieceTable(), DocumentLogPosition(0), *picture);
    HandLayout hand(document_.mainPieceTable(), measurer, 24);
    layout::Row& row = hand.addRow(0, 1440);
    layout::Box pictureBox = layout::testing::box(BoxKind::InlinePicture, 0, 0, 0, 4320, 600, hand.font());
    pictureBox.bounds.height = 300;
    row.boxes.push_back(pictureBox);
    const int32_t baseline = row.bounds.y + row.baseLineOffset;

    const QImage image = renderPageImage(hand.layout(), document_, measurer, 0, kDpi);
    const QRect drawn = toPixels({4320, baseline - 300, 600, 300}, 0);
    const QRgb centre = image.pixel(drawn.center());
    EXPECT_EQ(qRed(centre), 255);
    EXPECT_EQ(qGreen(centre), 0);
    EXPECT_EQ(qBlue(centre), 0);
    EXPECT_EQ(image.pixel(drawn.center() + QPoint(0, drawn.height())), qRgb(255, 255, 255)) << "nothing below the baseline";
}

TEST_F(LayoutRenderingTest, ImagesAreRefusedForMissingPagesAndAbsurdSizes)
{
    layout::FixedFontMeasurer measurer;
    HandLayout hand(document_.mainPieceTable(), measurer, 24);
    EXPECT_FALSE(renderPageImage(hand.layout(), document_, measurer, 0, kDpi).isNull());
    EXPECT_TRUE(renderPageImage(hand.layout(), document_, measurer, 1, kDpi).isNull());
    EXPECT_TRUE(renderPageImage(hand.layout(), document_, measurer, -1, kDpi).isNull());
    EXPECT_TRUE(renderPageImage(hand.layout(), document_, measurer, 0, 0).isNull());
    EXPECT_TRUE(renderPageImage(hand.layout(), document_, measurer, 0, 1e9).isNull());
}

TEST_F(LayoutRenderingTest, PdfKeepsTheWordsAtTheirPlacesWithSubsetFontsEmbedded)
{
    if (!hasPoppler())
        GTEST_SKIP() << "needs poppler-utils";
    layout::FreeTypeFontMeasurer measurer(1440);
    const auto hand = twoRows(measurer);
    layout::Page landscape = layout::testing::letterPage();
    landscape.bounds = {0, 0, 15840, 12240};
    hand->layout().pages.push_back(landscape);
    velmo::testing::TemporaryFolder folder("pdf");
    const std::string pdf = folder.file("out.pdf");
    ASSERT_TRUE(renderPdf(hand->layout(), document_, measurer, pdf));

    const std::string html = runCommand("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    const std::regex wordPattern(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<std::smatch> found(std::sregex_iterator(html.begin(), html.end(), wordPattern), std::sregex_iterator());
    ASSERT_EQ(found.size(), hand->words().size()) << html;
    for (size_t index = 0; index < found.size(); ++index) {
        const PlacedWord& word = hand->words()[index];
        SCOPED_TRACE(word.text);
        EXPECT_EQ(found[index][5].str(), word.text);
        EXPECT_NEAR(std::stod(found[index][1].str()), word.bounds.x / 20.0, 1.0);
        EXPECT_NEAR(std::stod(found[index][3].str()), (word.bounds.x + word.bounds.width) / 20.0, 1.0);
        EXPECT_LT(std::stod(found[index][2].str()), word.baseline / 20.0);
        EXPECT_GT(std::stod(found[index][4].str()), word.baseline / 20.0);
    }

    // Subset names are added after the writer is done; the cross-references must still hold.
    const std::string fonts = runCommand("pdffonts '" + pdf + "' 2>&1");
    EXPECT_EQ(fonts.find("Error"), std::string::npos) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+\S+.*yes yes yes)"))) << fonts;
    const std::string info = runCommand("pdfinfo -f 1 -l 2 '" + pdf + "' 2>&1");
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +2\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +1 size: +612 x 792 pts)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +2 size: +792 x 612 pts)"))) << info;
}

TEST_F(LayoutRenderingTest, PdfOfNoPagesIsOneBlankPageAndOneIntoAMissingFolderFails)
{
    layout::FixedFontMeasurer measurer;
    velmo::testing::TemporaryFolder folder("pdf-empty");
    EXPECT_TRUE(renderPdf(layout::DocumentLayout{}, document_, measurer, folder.file("empty.pdf")));
    if (hasPoppler()) {
        const std::string info = runCommand("pdfinfo '" + folder.file("empty.pdf") + "' 2>&1");
        EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +1\n)"))) << info;
    }
    HandLayout hand(document_.mainPieceTable(), measurer, 24);
    EXPECT_FALSE(renderPdf(hand.layout(), document_, measurer, "/nonexistent-velmo-folder/out.pdf"));
}

} // namespace
} // namespace velmo::platform
