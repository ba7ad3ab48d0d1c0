#pragma once

#include "layout/fonts/font_measurer.h"

#include <QRawFont>

#include <cmath>
#include <deque>
#include <filesystem>
#include <string>

namespace velmo::platform::testing {

/// A font file of the system for tests that draw real glyphs; empty when none is installed.
inline std::string installedFontFile()
{
    for (const char* candidate : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (std::filesystem::exists(candidate))
            return candidate;
    }
    return {};
}

/// Measures with one font file through QRawFont's design metrics, in twips, so that painter
/// tests get glyph runs of a real face without the engine's own font measurer. Characters of the
/// basic plane only; one thread.
class RawFontTestMeasurer final : public layout::IFontMeasurer {
public:
    explicit RawFontTestMeasurer(std::string fontFile) : fontFile_(std::move(fontFile)) {}

    [[nodiscard]] int32_t unitsPerInch() const noexcept override { return 1440; }
    [[nodiscard]] int32_t fontIndex(const layout::FontDescriptor& descriptor) override
    {
        Font font{QRawFont(QString::fromStdString(fontFile_), descriptor.sizeInHalfPoints * 10.0, QFont::PreferNoHinting), {}};
        font.info.ascent = static_cast<int32_t>(std::lround(font.raw.ascent()));
        font.info.descent = static_cast<int32_t>(std::lround(font.raw.descent()));
        font.info.lineSpacing = font.info.ascent + font.info.descent + static_cast<int32_t>(std::lround(font.raw.leading()));
        layout::normalizeLineMetrics(font.info);
        fonts_.push_back(std::move(font));
        return static_cast<int32_t>(fonts_.size()) - 1;
    }
    [[nodiscard]] int32_t scriptFontIndex(int32_t baseFontIndex) override { return baseFontIndex; }
    [[nodiscard]] const layout::FontInfo& fontInfo(int32_t fontIndex) const override { return fonts_.at(fontIndex).info; }
    [[nodiscard]] int32_t textWidth(int32_t fontIndex, std::u16string_view text) const override
    {
        const std::vector<double> ends = penPositions(fontIndex, text);
        return static_cast<int32_t>(std::lround(ends.back()));
    }
    [[nodiscard]] int32_t fittingLength(int32_t fontIndex, std::u16string_view text, int32_t maxWidth) const override
    {
        const std::vector<double> ends = penPositions(fontIndex, text);
        int32_t length = 0;
        while (length < static_cast<int32_t>(text.size()) && ends[static_cast<size_t>(length) + 1] <= maxWidth)
            ++length;
        return length;
    }
    [[nodiscard]] std::vector<layout::GlyphRun> glyphRuns(int32_t fontIndex, std::u16string_view text) const override
    {
        const Font& font = fonts_.at(fontIndex);
        const std::vector<double> pens = penPositions(fontIndex, text);
        layout::GlyphRun run;
        run.fontFile = fontFile_;
        run.emSize = font.raw.pixelSize();
        for (const quint32 glyph : glyphs(font, text))
            run.glyphIndices.push_back(glyph);
        run.xPositions.assign(pens.begin(), pens.end() - 1);
        for (size_t offset = 0; offset < text.size(); ++offset)
            run.textOffsets.push_back(static_cast<int32_t>(offset));
        return {run};
    }

private:
    struct Font {
        QRawFont raw;
        layout::FontInfo info;
    };
    static QList<quint32> glyphs(const Font& font, std::u16string_view text)
    {
        return font.raw.glyphIndexesForString(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    }
    /// Pen positions before each character and after the last.
    std::vector<double> penPositions(int32_t fontIndex, std::u16string_view text) const
    {
        const Font& font = fonts_.at(fontIndex);
        const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(glyphs(font, text), QRawFont::UseDesignMetrics);
        std::vector<double> pens{0};
        for (const QPointF& advance : advances)
            pens.push_back(pens.back() + advance.x());
        return pens;
    }

    std::string fontFile_;
    std::deque<Font> fonts_;
};

} // namespace velmo::platform::testing
