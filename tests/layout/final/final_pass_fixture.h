#pragma once

#include "layout/boxes/row.h"
#include "layout/final/paragraph_final_formatter.h"
#include "layout/fonts/fixed_font_measurer.h"
#include "model/document_model.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::layout {

/// A document whose runs the tests format, the fixed-metrics font and helpers that build rows
/// as the row pass leaves them: boxes side by side from the row's left, spaces with their
/// measured width as minWidth, each box as high as its font's line.
class FinalPassFixture : public ::testing::Test {
protected:
    FinalPassFixture()
        : converter_(model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96))
    {
    }

    [[nodiscard]] model::PieceTable& story() const { return document_.mainPieceTable(); }
    [[nodiscard]] int32_t font(int32_t points) { return measurer_.fontIndex({u"Any", points * 2}); }
    [[nodiscard]] int32_t scriptFont(int32_t points) { return measurer_.scriptFontIndex(font(points)); }
    [[nodiscard]] const FontInfo& info(int32_t fontIndex) const { return measurer_.fontInfo(fontIndex); }
    [[nodiscard]] ParagraphFinalFormatter formatter() const { return ParagraphFinalFormatter(story(), measurer_, *converter_); }

    /// Appends `text` to the last paragraph with the formatting `configure` sets; the run holding it.
    template <typename Configure>
    RunIndex addRun(std::u16string_view text, Configure configure)
    {
        const DocumentLogPosition start = story().documentEndLogPosition();
        story().insertText(start, text);
        model::CharacterFormattingBase formatting;
        configure(formatting);
        story().applyCharacterFormatting(start, static_cast<int32_t>(text.size()), model::CharacterFormattingModifier(formatting));
        return story().findPosition(start).runIndex;
    }
    RunIndex addRun(std::u16string_view text)
    {
        return addRun(text, [](model::CharacterFormattingBase&) {});
    }

    template <typename Configure>
    void setParagraph(int32_t paragraphIndex, Configure configure)
    {
        model::ParagraphProperties properties(story().paragraph(ParagraphIndex(paragraphIndex)));
        configure(properties);
    }

    /// A box of `width` of the run, in `fontIndex`; as high as the font's line, or as `width`
    /// for inline pictures (square).
    [[nodiscard]] Box box(BoxKind kind, int32_t width, RunIndex run, int32_t fontIndex) const
    {
        Box result;
        result.kind = kind;
        result.startPos.runIndex = run;
        result.endPos.runIndex = run;
        result.fontIndex = fontIndex;
        result.bounds.width = width;
        result.bounds.height = kind == BoxKind::InlinePicture ? width : info(fontIndex).lineSpacing;
        if (isSpaceBox(kind))
            result.minWidth = width;
        return result;
    }

    /// A row of paragraph `paragraphIndex` at (left, top, width, height) holding `boxes` side by side.
    [[nodiscard]] static Row row(int32_t paragraphIndex, model::Rectangle bounds, std::vector<Box> boxes)
    {
        Row result;
        result.paragraphIndex = ParagraphIndex(paragraphIndex);
        result.bounds = bounds;
        int32_t x = bounds.x;
        for (Box& each : boxes) {
            each.bounds.x = x;
            x += each.bounds.width;
        }
        result.boxes = std::move(boxes);
        return result;
    }

    /// Boxes written as letter and width, e.g. "W200 S50 T0 P120": W text, S spaces, T tab,
    /// P paragraph mark, E section mark, L line break, B page break, C column break, A anchor,
    /// I inline picture; all of run `run` in `fontIndex`.
    [[nodiscard]] std::vector<Box> boxes(std::string_view pattern, RunIndex run, int32_t fontIndex) const
    {
        std::vector<Box> result;
        size_t at = 0;
        while (at < pattern.size()) {
            const size_t end = std::min(pattern.find(' ', at), pattern.size());
            const std::string token(pattern.substr(at, end - at));
            at = end + 1;
            if (token.empty())
                continue;
            result.push_back(box(kindOf(token[0]), std::atoi(token.c_str() + 1), run, fontIndex));
        }
        return result;
    }

    [[nodiscard]] static BoxKind kindOf(char letter)
    {
        switch (letter) {
        case 'W': return BoxKind::Text;
        case 'S': return BoxKind::Space;
        case 'T': return BoxKind::TabSpace;
        case 'P': return BoxKind::ParagraphMark;
        case 'E': return BoxKind::SectionMark;
        case 'L': return BoxKind::LineBreak;
        case 'B': return BoxKind::PageBreak;
        case 'C': return BoxKind::ColumnBreak;
        case 'A': return BoxKind::FloatingObjectAnchor;
        case 'I': return BoxKind::InlinePicture;
        default: ADD_FAILURE() << "unknown box letter " << letter; return BoxKind::Text;
        }
    }

    /// The boxes' horizontal places as "x:width x:width ...".
    [[nodiscard]] static std::string places(const Row& row)
    {
        std::string result;
        for (const Box& each : row.boxes) {
            if (!result.empty())
                result += ' ';
            result += std::to_string(each.bounds.x) + ':' + std::to_string(each.bounds.width);
        }
        return result;
    }

    model::DocumentModel document_;
    FixedFontMeasurer measurer_;
    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_;
};

} // namespace velmo::layout
