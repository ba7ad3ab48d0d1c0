#include "layout/painting/glyph_run_batcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::layout {
namespace {

/// Writes down what reaches it: "text@x,y:glyphs at positions" and "fill" / "line" / "page".
class RecordingPainter final : public ILayoutPainter {
public:
    void beginPage(model::Size) override { calls.push_back("begin"); }
    void endPage() override { calls.push_back("end"); }
    void drawGlyphRun(const GlyphRun& run, model::Point origin, model::AlphaColor) override
    {
        std::string call = "text@" + std::to_string(origin.x) + ":";
        for (size_t index = 0; index < run.glyphIndices.size(); ++index)
            call += " " + std::to_string(run.glyphIndices[index]) + "@" + std::to_string(static_cast<int>(run.xPositions[index]));
        calls.push_back(call);
    }
    void fillRectangle(const model::Rectangle&, model::AlphaColor) override { calls.push_back("fill"); }
    void drawLine(const model::Rectangle&, model::AlphaColor, LineStyle) override { calls.push_back("line"); }
    void drawImage(const model::Rectangle&, const model::OfficeImage&) override { calls.push_back("image"); }

    std::vector<std::string> calls;
};

GlyphRun word(std::vector<uint32_t> glyphs, double emSize = 240)
{
    GlyphRun run;
    run.fontFile = "face.ttf";
    run.emSize = emSize;
    run.glyphIndices = std::move(glyphs);
    for (size_t index = 0; index < run.glyphIndices.size(); ++index)
        run.xPositions.push_back(static_cast<double>(index) * 100);
    return run;
}

TEST(GlyphRunBatcherTest, WordsOnOneBaselineInOneFaceBecomeOneRunAndAnythingElseEndsIt)
{
    RecordingPainter target;
    {
        GlyphRunBatcher batcher(target);
        batcher.beginPage({1000, 1000});
        batcher.drawGlyphRun(word({1, 2}), {100, 500}, 0xFF000000);
        batcher.drawGlyphRun(word({3}), {400, 500}, 0xFF000000);
        batcher.drawGlyphRun(word({4}), {600, 500}, 0xFFFF0000); // another colour
        batcher.drawGlyphRun(word({5}), {700, 500}, 0xFFFF0000);
        batcher.drawGlyphRun(word({6}, 320), {800, 500}, 0xFFFF0000); // another size
        batcher.drawGlyphRun(word({7}), {100, 800}, 0xFFFF0000);     // another baseline
        batcher.fillRectangle({0, 0, 10, 10}, 0xFF00FF00);
        batcher.drawGlyphRun(word({8}), {200, 800}, 0xFFFF0000);
        batcher.drawLine({0, 0, 10, 1}, 0xFF000000, LineStyle::Solid);
        batcher.drawGlyphRun(word({9}), {300, 800}, 0xFFFF0000);
    } // the last run goes out when the batcher does
    const std::vector<std::string> expected = {
        "begin",
        "text@100: 1@0 2@100 3@300",
        "text@600: 4@0 5@100",
        "text@800: 6@0",
        "text@100: 7@0",
        "fill",
        "text@200: 8@0",
        "line",
        "text@300: 9@0",
    };
    EXPECT_EQ(target.calls, expected);
}

TEST(GlyphRunBatcherTest, APageEndSendsThePendingRunFirst)
{
    RecordingPainter target;
    GlyphRunBatcher batcher(target);
    batcher.beginPage({1000, 1000});
    batcher.drawGlyphRun(word({1}), {100, 500}, 0xFF000000);
    batcher.endPage();
    batcher.beginPage({1000, 1000});
    batcher.drawGlyphRun(word({2}), {200, 500}, 0xFF000000);
    batcher.endPage();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"begin", "text@100: 1@0", "end", "begin", "text@200: 2@0", "end"}));
}

} // namespace
} // namespace velmo::layout
