#include "core/unicode_text.h"
#include "layout/formatter/layout_characters.h"
#include "layout/layout_test_support.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/paragraph.h"
#include "model/styles/tab_properties.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmo::layout {
namespace {

using testing::LayoutFixture;

/// Offers a break after every fifth character.
class EveryFifthCharacterHyphenator final : public IHyphenationService {
public:
    [[nodiscard]] std::vector<int32_t> hyphenate(std::u16string_view word) const override
    {
        std::vector<int32_t> positions;
        for (int32_t at = 5; at < static_cast<int32_t>(word.size()); at += 5)
            positions.push_back(at);
        return positions;
    }
};

/// Random paragraphs of words (some longer than any row, some with emoji), runs of spaces, tabs,
/// dash groups and line breaks.
class RandomParagraphs {
public:
    explicit RandomParagraphs(uint32_t seed) : random_(seed) {}

    [[nodiscard]] int32_t below(int32_t bound) { return std::uniform_int_distribution<int32_t>(0, bound - 1)(random_); }

    [[nodiscard]] std::u16string paragraph()
    {
        std::u16string text;
        const int32_t pieces = below(30);
        for (int32_t piece = 0; piece < pieces; ++piece) {
            switch (below(10)) {
            case 0: text += std::u16string(static_cast<size_t>(1 + below(3)), u' '); break;
            case 1: text += u'\t'; break;
            case 2: text += std::u16string(static_cast<size_t>(1 + below(4)), u'-'); break;
            case 3: text += below(4) == 0 ? u"\v" : u"\u2014"; break;
            case 4:
                for (int32_t i = below(12); i >= 0; --i)
                    text += u"\U0001F600";
                break;
            default: {
                const int32_t length = below(8) == 0 ? 20 + below(60) : 1 + below(9);
                for (int32_t i = 0; i < length; ++i)
                    text += below(12) == 0 ? u'\x001F' : static_cast<char16_t>(u'a' + below(26));
                text += u' ';
            }
            }
        }
        return text;
    }

private:
    std::mt19937 random_;
};

/// The paragraph's characters, its mark left out.
std::u16string paragraphText(const model::PieceTable& story, ParagraphIndex index)
{
    const model::Paragraph& paragraph = story.paragraph(index);
    std::u16string text;
    for (RunIndex run = paragraph.firstRunIndex(); run < paragraph.lastRunIndex(); ++run)
        text += story.runText(run);
    return text;
}

bool isContent(const Box& box) noexcept
{
    return !isWhiteSpaceBox(box.kind) && !isLineEndingBox(box.kind) && box.kind != BoxKind::FloatingObjectAnchor;
}

TEST(LineFormatterPropertyTest, RandomParagraphsKeepTheirTextAndStayWithinTheirRows)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomParagraphs random(seed);
        const int32_t columnWidth = 50 + random.below(4000);
        LayoutFixture fixture(columnWidth, 3000);
        const std::u16string first = random.paragraph();
        const std::u16string second = random.paragraph();
        fixture.write({first, second});
        // Mixed font sizes, indents and a stop that may lie beyond the right indent.
        const int32_t end = fixture.story().documentEndLogPosition().value();
        for (int32_t change = random.below(4); change > 0; --change) {
            const int32_t start = random.below(end + 1);
            fixture.story().applyCharacterFormatting(DocumentLogPosition(start), 1 + random.below(end - start + 1),
                                                     model::doubleFontSizeModifier(8 + random.below(50)));
        }
        const int32_t leftIndent = random.below(3) == 0 ? random.below(columnWidth) : 0;
        fixture.formatParagraphs(0, 1, [&](model::ParagraphProperties& p) {
            p.setLeftIndent(leftIndent);
            p.setFirstLineIndentType(model::ParagraphFirstLineIndent::Indented);
            p.setFirstLineIndent(random.below(600));
        });
        int32_t stopPosition = -1;
        if (random.below(2) == 0) {
            model::TabFormattingInfo tabs;
            model::TabInfo stop;
            stop.position = random.below(2 * columnWidth);
            stop.alignment = static_cast<model::TabAlignmentType>(random.below(4));
            tabs.add(stop);
            stopPosition = LayoutFixture::kMargin + stop.position;
            model::TabProperties(fixture.story().paragraph(ParagraphIndex(0))).setInfo(tabs);
        }

        const EveryFifthCharacterHyphenator hyphenator;
        const bool hyphenate = seed % 2 == 0;
        fixture.document().changeDocumentInfo([&](model::DocumentInfo& info) { info.hyphenateDocument = hyphenate; });
        const DocumentLayout layout = fixture.layOut(&hyphenator);
        const model::PieceTable& story = fixture.story();
        std::u16string laidOut[2];
        for (const Page& page : layout.pages) {
            const int32_t pageRight = page.bounds.width;
            for (const Row& row : testing::allRows(page)) {
                ASSERT_FALSE(row.boxes.empty()) << "a row without boxes";
                const int32_t rowRight = row.bounds.x + row.bounds.width;
                int32_t contentBoxes = 0;
                int32_t lastContentRight = row.bounds.x;
                bool singleCharacter = false;
                // A set stop beyond the right indent lets the rest of its row run on to the paper's edge.
                bool stopBeyondRight = false;
                std::string kinds;
                for (const Box& box : row.boxes) {
                    kinds += std::to_string(static_cast<int>(box.kind)) + "@" + std::to_string(box.bounds.x) + "+" + std::to_string(box.bounds.width) + " ";
                    if (box.kind != BoxKind::Hyphen)
                        laidOut[row.paragraphIndex.value()] += boxText(story, box);
                    if (box.kind == BoxKind::TabSpace && row.paragraphIndex.value() == 0 && stopPosition > rowRight)
                        stopBeyondRight = true;
                    if (!isContent(box))
                        continue;
                    ++contentBoxes;
                    lastContentRight = box.bounds.x + box.bounds.width;
                    const std::u16string text = boxText(story, box);
                    singleCharacter = !text.empty() && codePointLength(text, 0) == static_cast<int32_t>(text.size());
                }
                if (contentBoxes == 0)
                    continue;
                const bool forcedCharacter = contentBoxes == 1 && singleCharacter;
                const std::string shown = core::utf16ToUtf8(rowText(story, row));
                if (stopBeyondRight) {
                    EXPECT_LE(lastContentRight, std::max(pageRight, stopPosition)) << "a row passes the paper's edge: " << shown;
                } else if (!forcedCharacter) {
                    EXPECT_LE(lastContentRight, rowRight) << "a row passes its right edge: " << shown << " " << kinds;
                }
            }
        }
        EXPECT_EQ(laidOut[0], paragraphText(story, ParagraphIndex(0)));
        EXPECT_EQ(laidOut[1], paragraphText(story, ParagraphIndex(1)));
    }
}

} // namespace
} // namespace velmo::layout
