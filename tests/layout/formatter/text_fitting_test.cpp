#include "layout/formatter/text_fitting.h"

#include "layout/fonts/fixed_font_measurer.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::layout {
namespace {

/// The fixed font, except that its fitting length answers `offBy` units too many, as a platform
/// measurer might round: the cut must not trust it.
class MisjudgingMeasurer final : public IFontMeasurer {
public:
    explicit MisjudgingMeasurer(int32_t offBy) : offBy_(offBy) { font_ = fixed_.fontIndex({u"Any", 20, false, false}); }
    [[nodiscard]] int32_t font() const noexcept { return font_; }

    [[nodiscard]] int32_t unitsPerInch() const noexcept override { return 1440; }
    [[nodiscard]] int32_t fontIndex(const FontDescriptor& descriptor) override { return fixed_.fontIndex(descriptor); }
    [[nodiscard]] int32_t scriptFontIndex(int32_t base) override { return fixed_.scriptFontIndex(base); }
    [[nodiscard]] const FontInfo& fontInfo(int32_t index) const override { return fixed_.fontInfo(index); }
    [[nodiscard]] int32_t textWidth(int32_t index, std::u16string_view text) const override { return fixed_.textWidth(index, text); }
    [[nodiscard]] int32_t fittingLength(int32_t index, std::u16string_view text, int32_t maxWidth) const override
    {
        return fixed_.fittingLength(index, text, maxWidth) + offBy_;
    }
    [[nodiscard]] std::vector<GlyphRun> glyphRuns(int32_t index, std::u16string_view text) const override
    {
        return fixed_.glyphRuns(index, text);
    }

private:
    FixedFontMeasurer fixed_;
    int32_t offBy_;
    int32_t font_ = 0;
};

TEST(TextFittingTest, LongestFittingPrefixWhateverTheMeasurerAnswers)
{
    // 10 pt: every letter and every emoji 100 wide.
    const std::u16string emoji = u"\U0001F600\U0001F600\U0001F600";
    const std::u16string longWord(1000, u'x');
    struct Case {
        const char* name;
        std::u16string text;
        int32_t maxWidth;
        int32_t expected;
    };
    const Case cases[] = {
        {"some fit", u"abcdef", 350, 3},
        {"all fit", u"abc", 1000, 3},
        {"none fits", u"abc", 99, 0},
        {"pairs stay whole", emoji, 250, 4},
        {"beyond the first window", longWord, 50000, 500},
        {"within the first window", longWord, 12345, 123},
    };
    for (const int32_t offBy : {0, 1, 2, -1}) {
        MisjudgingMeasurer measurer(offBy);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", measurer off by " + std::to_string(offBy));
            EXPECT_EQ(fittingPrefixLength(measurer, measurer.font(), c.text, c.maxWidth), c.expected);
        }
    }
}

} // namespace
} // namespace velmo::layout
