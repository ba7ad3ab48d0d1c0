#include "layout/fonts/fixed_font_measurer.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

TEST(FixedFontMeasurerTest, MetricsAndWidthsFollowTheSize)
{
    FixedFontMeasurer measurer;
    const int32_t font = measurer.fontIndex({u"Anything", 24, false, false}); // 12 pt
    EXPECT_EQ(measurer.fontIndex({u"Other", 24, true, true}), font);
    const FontInfo& info = measurer.fontInfo(font);
    EXPECT_EQ(info.ascent, 192);
    EXPECT_EQ(info.descent, 48);
    EXPECT_EQ(info.lineSpacing, 240);
    EXPECT_EQ(info.free, 0);
    EXPECT_EQ(info.spaceWidth, 60);
    EXPECT_EQ(measurer.textWidth(font, u"ab c"), 120 * 3 + 60);
    EXPECT_EQ(measurer.textWidth(font, u"e\u0301"), 120);           // a combining mark takes no room
    EXPECT_EQ(measurer.textWidth(font, u"\U0001F600x"), 240);       // a surrogate pair is one character
}

TEST(FixedFontMeasurerTest, FittingLengthNeverSplitsASurrogatePair)
{
    FixedFontMeasurer measurer;
    const int32_t font = measurer.fontIndex({u"", 24, false, false});
    const std::u16string text = u"a\U0001F600b";
    EXPECT_EQ(measurer.fittingLength(font, text, 119), 0);
    EXPECT_EQ(measurer.fittingLength(font, text, 239), 1);
    EXPECT_EQ(measurer.fittingLength(font, text, 240), 3);
    EXPECT_EQ(measurer.fittingLength(font, text, 10'000), 4);
}

TEST(FixedFontMeasurerTest, ScriptFontIsSmallerAndKeepsItsBase)
{
    FixedFontMeasurer measurer;
    const int32_t base = measurer.fontIndex({u"", 24, false, false});
    const int32_t script = measurer.scriptFontIndex(base);
    EXPECT_EQ(measurer.scriptFontIndex(base), script);
    const FontInfo& info = measurer.fontInfo(script);
    EXPECT_EQ(info.baseFontIndex, base);
    EXPECT_EQ(info.lineSpacing, 160);
    EXPECT_EQ(measurer.textWidth(script, u"x"), 80);
}

} // namespace
} // namespace velmo::layout
