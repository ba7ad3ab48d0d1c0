#include "layout/fonts/freetype_font_measurer.h"

#include "core/editor_exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace velmo::layout {
namespace {

constexpr int32_t kTwipsPerInch = 1440;

/// The file of the face that draws `text`'s first character.
std::string faceFile(const FreeTypeFontMeasurer& measurer, int32_t font, std::u16string_view text = u"x")
{
    const std::vector<GlyphRun> runs = measurer.glyphRuns(font, text);
    return runs.empty() ? std::string() : std::filesystem::path(runs.front().fontFile).filename().string();
}

constexpr std::u16string_view kSentence = u"The quick brown fox";

/// What the independent reader of font tables expects of one face at one size, in the order
/// font_metrics_oracle.py prints it; a value it cannot give is nullopt. Empty when the oracle
/// cannot run.
std::vector<std::optional<int32_t>> expectedMetrics(const GlyphRun& face, int32_t sizeInHalfPoints)
{
    std::vector<std::optional<int32_t>> values;
    if (face.fontFile.find('\'') != std::string::npos)
        return values;
    const std::string command = "/usr/bin/python3 '" VELMO_TESTS_DIR "/layout/fonts/font_metrics_oracle.py' '"
        + face.fontFile + "' " + std::to_string(face.faceIndex) + " " + std::to_string(sizeInHalfPoints) + " "
        + std::to_string(kTwipsPerInch) + " 'The quick brown fox' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return values;
    std::string output;
    char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, count);
    ::pclose(pipe);
    std::istringstream words(output);
    for (std::string word; words >> word;)
        values.push_back(word == "-" ? std::nullopt : std::optional<int32_t>(std::stoi(word)));
    return values;
}

TEST(FreeTypeFontMeasurerTest, MetricsAgreeWithAnIndependentReaderOfTheFontTables)
{
    if (std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-fonttools is not installed";
    struct Case {
        const char* name;
        FontDescriptor descriptor;
    };
    const Case cases[] = {
        {"Times New Roman 12", {u"Times New Roman", 24, false, false}},
        {"Times New Roman 12 bold italic", {u"Times New Roman", 24, true, true}},
        {"Calibri 11, whose face has no U+00A0", {u"Calibri", 22, false, false}},
        {"Arial 10", {u"Arial", 20, false, false}},
        {"Courier New 10.5", {u"Courier New", 21, false, false}},
        {"Cambria 14 bold", {u"Cambria", 28, true, false}},
        {"DejaVu Serif 9", {u"DejaVu Serif", 18, false, false}},
        {"Noto Sans 72", {u"Noto Sans", 144, false, false}},
        {"a size of one half-point", {u"Arial", 1, false, false}},
    };
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t font = measurer.fontIndex(c.descriptor);
        const std::vector<GlyphRun> runs = measurer.glyphRuns(font, u"x");
        ASSERT_EQ(runs.size(), 1u);
        const std::vector<std::optional<int32_t>> expected = expectedMetrics(runs[0], c.descriptor.sizeInHalfPoints);
        ASSERT_EQ(expected.size(), 20u) << runs[0].fontFile;
        const FontInfo& info = measurer.fontInfo(font);
        const int32_t actual[] = {info.ascent,
                                  info.descent,
                                  info.free,
                                  info.lineSpacing,
                                  info.underlinePosition,
                                  info.underlineThickness,
                                  info.strikeoutPosition,
                                  info.strikeoutThickness,
                                  info.subscriptOffset,
                                  info.superscriptOffset,
                                  info.spaceWidth,
                                  info.pilcrowSignWidth,
                                  info.nonBreakingSpaceWidth,
                                  info.underscoreWidth,
                                  info.middleDotWidth,
                                  info.dotWidth,
                                  info.dashWidth,
                                  info.equalSignWidth,
                                  info.maxDigitWidth,
                                  measurer.textWidth(font, kSentence)};
        for (size_t index = 0; index < expected.size(); ++index) {
            if (expected[index]) {
                EXPECT_EQ(actual[index], *expected[index]) << "value " << index << " of " << runs[0].fontFile;
            }
        }
        EXPECT_EQ(info.baseFontIndex, -1);
    }
}

TEST(FreeTypeFontMeasurerTest, TimesNewRomanAsWordLaysItOut)
{
    // Liberation Serif's tables, worked out by hand: at 12 pt an em is 240 twips of 2048 units,
    // win ascent 1825 and descent 443 give 214 and 52, hhea's line gap of 87 adds 10.
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t font = measurer.fontIndex({u"Times New Roman", 24, false, false});
    if (faceFile(measurer, font) != "LiberationSerif-Regular.ttf")
        GTEST_SKIP() << "Liberation Serif is not installed";
    const FontInfo& info = measurer.fontInfo(font);
    EXPECT_EQ(info.ascent, 214);
    EXPECT_EQ(info.descent, 52);
    EXPECT_EQ(info.free, 10);
    EXPECT_EQ(info.lineSpacing, 276);
    EXPECT_EQ(info.spaceWidth, 60);                               // 512 units
    EXPECT_EQ(measurer.textWidth(font, u"Hex"), 400);             // 1479 + 909 + 1024 = 3412 units = 399.84
    EXPECT_EQ(measurer.textWidth(font, kSentence), 2019);         // 17233 units = 2019.49
}

TEST(FreeTypeFontMeasurerTest, FontsAreSharedAndSizesBounded)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t font = measurer.fontIndex({u"Times New Roman", 24, false, false});
    EXPECT_EQ(measurer.fontIndex({u"Times New Roman", 24, false, false}), font);
    // Another name for the same face at the same size is the same font.
    EXPECT_EQ(measurer.fontIndex({u"times new roman", 24, false, false}), font);
    EXPECT_NE(measurer.fontIndex({u"Times New Roman", 26, false, false}), font);

    const int32_t tiny = measurer.fontIndex({u"Arial", 0, false, false});
    EXPECT_GT(measurer.fontInfo(tiny).lineSpacing, 0);
    const int32_t huge = measurer.fontIndex({u"Arial", 2'000'000'000, false, false});
    EXPECT_GT(measurer.textWidth(huge, std::u16string(100'000, u'W')), 0); // clamped, no overflow
    EXPECT_THROW((void)measurer.fontInfo(12345), core::EditorException);
    EXPECT_THROW((void)measurer.textWidth(-1, u"x"), core::EditorException);
}

TEST(FreeTypeFontMeasurerTest, ScriptFontIsTwoThirdsOfItsBase)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t base = measurer.fontIndex({u"Times New Roman", 24, false, false});
    const int32_t script = measurer.scriptFontIndex(base);
    EXPECT_EQ(measurer.scriptFontIndex(base), script);
    const int32_t sixteen = measurer.fontIndex({u"Times New Roman", 16, false, false});
    const FontInfo& info = measurer.fontInfo(script);
    EXPECT_EQ(info.baseFontIndex, base);
    EXPECT_EQ(info.lineSpacing, measurer.fontInfo(sixteen).lineSpacing);
    EXPECT_EQ(measurer.textWidth(script, u"The quick brown fox"), measurer.textWidth(sixteen, u"The quick brown fox"));
    FontInfo derived = measurer.fontInfo(sixteen);
    deriveScriptOffsets(derived, measurer.fontInfo(base));
    EXPECT_EQ(info.superscriptOffset, derived.superscriptOffset);
    EXPECT_EQ(info.subscriptOffset, derived.subscriptOffset);
}

/// Every code-point prefix of `text` measures as the glyphs are placed, and fittingLength
/// returns the longest prefix that fits, never half a surrogate pair.
void expectMeasuredAsDrawn(const FreeTypeFontMeasurer& measurer, int32_t font, std::u16string_view text)
{
    std::vector<int32_t> offsets;
    std::vector<double> positions;
    for (const GlyphRun& run : measurer.glyphRuns(font, text)) {
        offsets.insert(offsets.end(), run.textOffsets.begin(), run.textOffsets.end());
        positions.insert(positions.end(), run.xPositions.begin(), run.xPositions.end());
    }
    offsets.push_back(static_cast<int32_t>(text.size()));
    for (size_t glyph = 0; glyph < positions.size(); ++glyph) {
        SCOPED_TRACE(glyph);
        const std::u16string_view prefix = text.substr(0, static_cast<size_t>(offsets[glyph]));
        EXPECT_EQ(measurer.textWidth(font, prefix), std::lround(positions[glyph]));
    }
    const int32_t total = measurer.textWidth(font, text);
    for (int32_t maxWidth = -1; maxWidth <= total + 1; ++maxWidth) {
        const int32_t fitting = measurer.fittingLength(font, text, maxWidth);
        ASSERT_NE(std::find(offsets.begin(), offsets.end(), fitting), offsets.end()) << "cut inside a character";
        EXPECT_LE(measurer.textWidth(font, text.substr(0, static_cast<size_t>(fitting))), maxWidth < 0 ? 0 : maxWidth);
        const auto next = std::upper_bound(offsets.begin(), offsets.end(), fitting);
        if (next != offsets.end()) {
            EXPECT_GT(measurer.textWidth(font, text.substr(0, static_cast<size_t>(*next))), maxWidth);
        }
    }
}

TEST(FreeTypeFontMeasurerTest, CharactersTheFontLacksComeFromAFallbackFace)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t font = measurer.fontIndex({u"Times New Roman", 24, false, false});
    const std::u16string text = u"ab \u0627\u0644\u0639 cd";
    const std::vector<GlyphRun> runs = measurer.glyphRuns(font, text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].fontFile, runs[2].fontFile);
    EXPECT_NE(runs[1].fontFile, runs[0].fontFile);
    EXPECT_EQ(runs[1].textOffsets, (std::vector<int32_t>{3, 4, 5}));
    for (const uint32_t glyph : runs[1].glyphIndices)
        EXPECT_NE(glyph, 0u);
    EXPECT_EQ(runs[1].emSize, runs[0].emSize);
    EXPECT_GT(measurer.textWidth(font, u"\u0627"), 0);
    expectMeasuredAsDrawn(measurer, font, text);
    // Devanagari and a character no font has (drawn as the matched face's missing-glyph box).
    expectMeasuredAsDrawn(measurer, font, u"x\u0915\u093F\U0010FFFDy");
    EXPECT_GT(measurer.textWidth(font, u"\U0010FFFD"), 0);
    EXPECT_EQ(measurer.textWidth(font, u"\u0001\u0085"), 0); // control characters are never drawn
}

TEST(FreeTypeFontMeasurerTest, SurrogatePairsAreOneCharacter)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t font = measurer.fontIndex({u"Arial", 24, false, false});
    const std::u16string text = u"a\U0001F600b\U0001D400c";
    size_t glyphs = 0;
    for (const GlyphRun& run : measurer.glyphRuns(font, text))
        glyphs += run.glyphIndices.size();
    EXPECT_EQ(glyphs, 5u);
    expectMeasuredAsDrawn(measurer, font, text);
    // Lone halves are characters of their own and never crash.
    expectMeasuredAsDrawn(measurer, font, u"\xD800x\xDC00\xDBFF");
}

TEST(FreeTypeFontMeasurerTest, SymbolFontCodesDrawTheirUnicodeCharacters)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t symbol = measurer.fontIndex({u"Symbol", 24, false, false});
    if (faceFile(measurer, symbol, u"\u2022") != "opens___.ttf")
        GTEST_SKIP() << "OpenSymbol is not installed";
    // Symbol's bullet and Greek alpha, as documents give them, drawn as U+2022 and U+03B1, and a
    // Wingdings bullet shape.
    const int32_t wingdings = measurer.fontIndex({u"Wingdings", 24, false, false});
    const std::tuple<int32_t, const char16_t*, const char16_t*> cases[] = {
        {symbol, u"\uF0B7", u"\u2022"}, {symbol, u"\uF061", u"\u03B1"}, {symbol, u"a", u"\u03B1"},
        {wingdings, u"\uF0A7", u"\u25AA"}, {wingdings, u"l", u"\u25CF"}};
    for (const auto& [font, code, character] : cases) {
        SCOPED_TRACE(static_cast<int>(std::u16string_view(code).front()));
        const std::vector<GlyphRun> coded = measurer.glyphRuns(font, code);
        const std::vector<GlyphRun> unicode = measurer.glyphRuns(font, character);
        ASSERT_EQ(coded.size(), 1u);
        EXPECT_EQ(coded[0].fontFile, unicode[0].fontFile);
        EXPECT_NE(coded[0].glyphIndices[0], 0u);
        EXPECT_EQ(coded[0].glyphIndices, unicode[0].glyphIndices);
        EXPECT_EQ(measurer.textWidth(font, code), measurer.textWidth(font, character));
    }
}

TEST(FreeTypeFontMeasurerTest, BoldAndItalicUseRealFacesOrSyntheticFlags)
{
    FreeTypeFontMeasurer measurer(kTwipsPerInch);
    const int32_t bold = measurer.fontIndex({u"Times New Roman", 24, true, false});
    const std::vector<GlyphRun> runs = measurer.glyphRuns(bold, u"x");
    EXPECT_FALSE(runs[0].syntheticBold);
    EXPECT_FALSE(runs[0].syntheticItalic);
    if (faceFile(measurer, bold) == "LiberationSerif-Bold.ttf") {
        EXPECT_GT(measurer.textWidth(bold, u"The quick brown fox"), 2019);
    }
    // OpenSymbol comes in one style only.
    const int32_t symbol = measurer.fontIndex({u"Symbol", 24, true, true});
    if (faceFile(measurer, symbol, u"\u2022") != "opens___.ttf")
        return;
    const std::vector<GlyphRun> symbolRuns = measurer.glyphRuns(symbol, u"\u2022");
    EXPECT_TRUE(symbolRuns[0].syntheticBold);
    EXPECT_TRUE(symbolRuns[0].syntheticItalic);
}

TEST(FreeTypeFontMeasurerTest, ThreadsMeasureAtOnce)
{
    const FontDescriptor descriptors[] = {{u"Times New Roman", 24, false, false}, {u"Calibri", 22, true, false},
                                          {u"Arial", 20, false, true}, {u"Symbol", 24, false, false}};
    // Texts mixing scripts, so that threads race to look up the same new characters and fallbacks.
    std::vector<std::u16string> texts;
    std::mt19937 random(7);
    const char16_t alphabet[] = u"abcXYZ 019.,-\u00A0\u00E9\u0416\u03A9\u0627\u0644\u05D0\u0915\u0E01\u2022\uF0B7";
    for (int index = 0; index < 200; ++index) {
        std::u16string text;
        for (int length = 1 + index % 40; length > 0; --length)
            text += alphabet[random() % (std::size(alphabet) - 1)];
        if (index % 5 == 0)
            text += u"\U0001F600";
        texts.push_back(std::move(text));
    }
    FreeTypeFontMeasurer reference(kTwipsPerInch);
    std::vector<std::vector<int32_t>> expected;
    for (const FontDescriptor& descriptor : descriptors) {
        const int32_t font = reference.fontIndex(descriptor);
        auto& widths = expected.emplace_back();
        for (const std::u16string& text : texts)
            widths.push_back(reference.textWidth(font, text));
    }

    FreeTypeFontMeasurer shared(kTwipsPerInch);
    constexpr int kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (size_t round = 0; round < std::size(descriptors); ++round) {
                const size_t which = (round + static_cast<size_t>(thread)) % std::size(descriptors);
                const int32_t font = shared.fontIndex(descriptors[which]);
                for (size_t text = 0; text < texts.size(); ++text) {
                    if (shared.textWidth(font, texts[text]) != expected[which][text])
                        ++mismatches[static_cast<size_t>(thread)];
                    const int32_t fitting = shared.fittingLength(font, texts[text], expected[which][text]);
                    if (fitting != static_cast<int32_t>(texts[text].size()))
                        ++mismatches[static_cast<size_t>(thread)];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(mismatches[static_cast<size_t>(thread)], 0) << "thread " << thread;
}

} // namespace
} // namespace velmo::layout
