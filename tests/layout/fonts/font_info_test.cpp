#include "layout/fonts/font_info.h"

#include <gtest/gtest.h>

namespace velmo::layout {
namespace {

TEST(FontInfoTest, LineMetricsAddUpToTheLineSpacing)
{
    struct Case {
        const char* name;
        int32_t ascent, descent, lineSpacing;
        int32_t expectedAscent, expectedDescent, expectedFree;
    };
    const Case cases[] = {
        {"leading left over becomes free", 80, 20, 110, 80, 20, 10},
        {"exact fit", 80, 20, 100, 80, 20, 0},
        {"descent shrinks", 80, 30, 100, 80, 20, 0},
        {"ascent alone exceeds the spacing", 120, 30, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontInfo info;
        info.ascent = c.ascent;
        info.descent = c.descent;
        info.lineSpacing = c.lineSpacing;
        normalizeLineMetrics(info);
        EXPECT_EQ(info.ascent, c.expectedAscent);
        EXPECT_EQ(info.descent, c.expectedDescent);
        EXPECT_EQ(info.free, c.expectedFree);
        EXPECT_EQ(info.ascent + info.free + info.descent, info.lineSpacing);
    }
}

TEST(FontInfoTest, ScriptOffsetsComeFromTheBaseFont)
{
    FontInfo base;
    base.ascent = 160;
    base.descent = 40;
    base.lineSpacing = 200;
    base.superscriptOffset = -60;
    base.subscriptOffset = 30;
    FontInfo small;
    small.ascent = 100;
    small.descent = 26;
    small.lineSpacing = 126;
    deriveScriptOffsets(small, base);
    EXPECT_EQ(small.superscriptOffset, -60);                 // 160 - 60 - 100 >= 0
    EXPECT_EQ(small.subscriptOffset, 100 + 200 - 126 - 160); // 14 < 30

    FontInfo tall = small;
    tall.ascent = 150; // 160 - 60 - 150 < 0: the offset keeps the raised text below the base ascent
    deriveScriptOffsets(tall, base);
    EXPECT_EQ(tall.superscriptOffset, 150 - 160);
}

} // namespace
} // namespace velmo::layout
