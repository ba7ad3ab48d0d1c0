#include "layout/final/character_line_calculator.h"

#include "final_pass_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace velmo::layout {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr model::AlphaColor kRed = model::opaqueColor(255, 0, 0);
constexpr model::AlphaColor kBlue = model::opaqueColor(0, 0, 255);
constexpr model::AlphaColor kGreen = model::opaqueColor(0, 128, 0);

/// A line as "kind left,top widthxheight colour style".
std::string describe(const ExtendedBox& line)
{
    const char* kinds[] = {"underline", "strikeout", "highlight", "hidden", "special", "bookmark", "permission"};
    char text[128];
    std::snprintf(text, sizeof text, "%s %d,%d %dx%d %08x %d", kinds[static_cast<int>(line.kind)], line.bounds.x, line.bounds.y,
                  line.bounds.width, line.bounds.height, line.color, line.style);
    return text;
}

std::vector<std::string> describe(const Row& row)
{
    std::vector<std::string> result;
    for (const ExtendedBox& each : row.extendedBoxes)
        result.push_back(describe(each));
    return result;
}

/// Single-spaced rows at the page top, so the baseline lies at the tallest ascent: 192 for
/// 12 pt (underline at +24, 6 thick; strike-out at -60), 384 for 24 pt (underline at +48, 12 thick).
class CharacterLineTest : public FinalPassFixture {
protected:
    CharacterLineTest()
    {
        plain_ = addRun(u"plain");
        underlined_ = addRun(u"u", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Single);
            f.setUnderlineColor(kRed);
        });
        underlinedLarge_ = addRun(u"U", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Single);
            f.setUnderlineColor(kRed);
            f.setDoubleFontSize(48);
        });
        underlinedBlue_ = addRun(u"b", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Single);
            f.setUnderlineColor(kBlue);
        });
        underlinedAutoGreen_ = addRun(u"g", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Single);
            f.setForeColor(kGreen);
        });
        underlinedRaised_ = addRun(u"r", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Single);
            f.setUnderlineColor(kRed);
            f.setScript(model::CharacterFormattingScript::Superscript);
        });
        wordsOnly_ = addRun(u"w", [](auto& f) {
            f.setFontUnderlineType(model::UnderlineType::Double);
            f.setUnderlineColor(kRed);
            f.setUnderlineWordsOnly(true);
        });
        struck_ = addRun(u"s", [](auto& f) {
            f.setFontStrikeoutType(model::StrikeoutType::Double);
            f.setStrikeoutColor(kBlue);
        });
        setParagraph(0, [](model::ParagraphProperties& p) { p.setLineSpacingType(model::ParagraphLineSpacing::Single); });
    }

    /// The lines of a finished row of `boxes`, flagged as holding character lines.
    std::vector<std::string> lines(std::vector<Box> boxes, bool flagged = true)
    {
        Row rows[] = {row(0, {0, 0, 5000, 480}, std::move(boxes))};
        if (flagged)
            rows[0].set(RowProcessingFlag::ProcessCharacterLines);
        formatter().format(rows);
        return describe(rows[0]);
    }

    RunIndex plain_, underlined_, underlinedLarge_, underlinedBlue_, underlinedAutoGreen_, underlinedRaised_, wordsOnly_, struck_;
};

TEST_F(CharacterLineTest, MixedSizesShareOneLineAtTheWidthWeightedMean)
{
    // Position (480·24 + 960·48) / 1440 = 40, thickness (480·6 + 960·12) / 1440 = 10.
    EXPECT_THAT(lines({box(BoxKind::Text, 480, underlined_, font(12)), box(BoxKind::Text, 960, underlinedLarge_, font(24)),
                       box(BoxKind::ParagraphMark, 120, plain_, font(12))}),
                ElementsAre("underline 0,419 1440x10 ffff0000 1"));
}

TEST_F(CharacterLineTest, MeanIsRounded)
{
    // Position (100·24 + 300·22) / 400 = 22.5 -> 23; thickness (100·6 + 300·5) / 400 = 5.25 -> 5.
    EXPECT_THAT(lines({box(BoxKind::Text, 100, underlined_, font(12)), box(BoxKind::Text, 300, underlined_, font(11))}),
                ElementsAre("underline 0,213 400x5 ffff0000 1"));
}

TEST_F(CharacterLineTest, ZeroWidthBoxesTakeTheFirstBoxFont)
{
    // An anchor and an unexpanded tab, both underlined in 24 pt, before plain 12 pt text.
    EXPECT_THAT(lines({box(BoxKind::FloatingObjectAnchor, 0, underlinedLarge_, font(24)), box(BoxKind::TabSpace, 0, underlined_, font(12)),
                       box(BoxKind::Text, 100, plain_, font(12))}),
                ElementsAre("underline 0,234 0x12 ffff0000 1"));
}

TEST_F(CharacterLineTest, LinesSplitAndSkipAsTheRunsSay)
{
    struct Case {
        const char* name;
        std::function<std::vector<Box>()> boxes;
        std::vector<std::string> expected;
    };
    const int32_t small = font(12);
    const Case cases[] = {
        {"spaces inside are underlined, trailing ones and the mark are not",
         [&] {
             return std::vector{box(BoxKind::Text, 100, underlined_, small), box(BoxKind::Space, 50, underlined_, small),
                                box(BoxKind::Text, 100, underlined_, small), box(BoxKind::Space, 50, underlined_, small),
                                box(BoxKind::ParagraphMark, 100, underlined_, small)};
         },
         {"underline 0,213 250x6 ffff0000 1"}},
        {"words only skips spaces",
         [&] {
             return std::vector{box(BoxKind::Text, 100, wordsOnly_, small), box(BoxKind::Space, 50, wordsOnly_, small),
                                box(BoxKind::Text, 100, wordsOnly_, small)};
         },
         {"underline 0,213 100x6 ffff0000 6", "underline 150,213 100x6 ffff0000 6"}},
        {"a change of colour splits the line",
         [&] { return std::vector{box(BoxKind::Text, 100, underlined_, small), box(BoxKind::Text, 100, underlinedBlue_, small)}; },
         {"underline 0,213 100x6 ffff0000 1", "underline 100,213 100x6 ff0000ff 1"}},
        {"an automatic colour is the text colour",
         [&] { return std::vector{box(BoxKind::Text, 100, underlinedAutoGreen_, small)}; }, {"underline 0,213 100x6 ff008000 1"}},
        {"raised text has its own line, moved with it",
         [&] {
             return std::vector{box(BoxKind::Text, 100, underlined_, small), box(BoxKind::Text, 100, underlinedRaised_, scriptFont(12))};
         },
         // 8 pt raised font: underline +16, 4 thick, raised by 64.
         {"underline 0,213 100x6 ffff0000 1", "underline 100,142 100x4 ffff0000 1"}},
        {"plain text between breaks the line",
         [&] {
             return std::vector{box(BoxKind::Text, 100, underlined_, small), box(BoxKind::Text, 100, plain_, small),
                                box(BoxKind::Text, 100, underlined_, small)};
         },
         {"underline 0,213 100x6 ffff0000 1", "underline 200,213 100x6 ffff0000 1"}},
        {"strike-out at its own position and colour",
         [&] { return std::vector{box(BoxKind::Text, 100, struck_, small), box(BoxKind::Space, 50, struck_, small)}; },
         {"strikeout 0,129 100x6 ff0000ff 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(c.boxes()), c.expected);
    }
}

TEST_F(CharacterLineTest, UnflaggedRowsGetNoLines)
{
    EXPECT_THAT(lines({box(BoxKind::Text, 100, underlined_, font(12))}, false), IsEmpty());
}

TEST_F(CharacterLineTest, LineLeadersOfTabsBecomeUnderlines)
{
    Box underlineLeader = box(BoxKind::TabSpace, 300, plain_, font(12));
    underlineLeader.leader = model::TabLeaderType::Underline;
    Box thickLeader = box(BoxKind::TabSpace, 200, plain_, font(12));
    thickLeader.leader = model::TabLeaderType::ThickLine;
    Box dotLeader = box(BoxKind::TabSpace, 200, plain_, font(12));
    dotLeader.leader = model::TabLeaderType::Dots;
    EXPECT_THAT(lines({box(BoxKind::Text, 100, plain_, font(12)), underlineLeader, thickLeader, dotLeader,
                       box(BoxKind::Text, 100, plain_, font(12))},
                      false),
                ElementsAre("underline 100,213 300x6 00000000 1", "underline 400,210 200x12 00000000 9"));
}

} // namespace
} // namespace velmo::layout
