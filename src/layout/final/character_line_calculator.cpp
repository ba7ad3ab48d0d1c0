#include "layout/final/character_line_calculator.h"

#include "layout/final/final_pass_internal.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// Round(numerator / denominator), halves away from zero; denominator > 0.
[[nodiscard]] int32_t roundedQuotient(int64_t numerator, int64_t denominator) noexcept
{
    const int64_t half = denominator / 2;
    return static_cast<int32_t>(numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator));
}

/// A line's rectangle: `thickness` high, centred on `position` below the baseline.
[[nodiscard]] ExtendedBox lineBox(ExtendedBoxKind kind, int32_t left, int32_t right, int32_t baseLine, int32_t position,
                                  int32_t thickness, model::AlphaColor color, uint8_t style) noexcept
{
    ExtendedBox box;
    box.kind = kind;
    box.bounds = {left, baseLine + position - thickness / 2, right - left, thickness};
    box.color = color;
    box.style = style;
    return box;
}

} // namespace

void CharacterLineCalculatorBase::calculate(Row& row, std::span<const BoxFacts> facts) const
{
    struct OpenLine {
        LineStyle style;
        model::CharacterFormattingScript script = model::CharacterFormattingScript::Normal;
        int32_t left = 0;
        int32_t right = 0;
        int64_t width = 0;
        int64_t weightedPosition = 0;
        int64_t weightedThickness = 0;
        int32_t firstPosition = 0;
        int32_t firstThickness = 1;
    };
    const int32_t baseLine = row.bounds.y + row.baseLineOffset;
    OpenLine line;
    bool isOpen = false;
    const auto close = [&] {
        if (!isOpen)
            return;
        int32_t linePosition = line.firstPosition;
        int32_t lineThickness = line.firstThickness;
        if (line.width > 0) {
            linePosition = roundedQuotient(line.weightedPosition, line.width);
            lineThickness = roundedQuotient(line.weightedThickness, line.width);
        }
        row.extendedBoxes.push_back(lineBox(kind(), line.left, line.right, baseLine, linePosition, std::max(1, lineThickness),
                                            line.style.color, line.style.type));
        isOpen = false;
    };

    const int32_t last = lastVisibleBoxIndex(row.boxes);
    for (int32_t index = 0; index <= last; ++index) {
        const Box& box = row.boxes[static_cast<size_t>(index)];
        const BoxFacts& boxFacts = facts[static_cast<size_t>(index)];
        const LineStyle style = lineStyle(boxFacts.appearance);
        if (style.type == 0 || (style.wordsOnly && isSpaceBox(box.kind))) {
            close();
            continue;
        }
        const bool continues = isOpen && line.style.type == style.type && line.style.color == style.color
            && line.script == boxFacts.appearance.script;
        if (!continues) {
            close();
            line = OpenLine{style, boxFacts.appearance.script, box.bounds.x, box.bounds.x};
            line.firstPosition = position(boxFacts);
            line.firstThickness = thickness(boxFacts);
            isOpen = true;
        }
        const int64_t width = std::max(0, box.bounds.width);
        line.right = rightOf(box);
        line.width += width;
        line.weightedPosition += width * position(boxFacts);
        line.weightedThickness += width * thickness(boxFacts);
    }
    close();
}

CharacterLineCalculatorBase::LineStyle UnderlineCalculator::lineStyle(const RunAppearance& appearance) const noexcept
{
    return {static_cast<uint8_t>(appearance.underline), appearance.underlineColor, appearance.underlineWordsOnly};
}

int32_t UnderlineCalculator::position(const BoxFacts& facts) const noexcept
{
    return facts.scriptOffset + facts.underlinePosition;
}

CharacterLineCalculatorBase::LineStyle StrikeoutCalculator::lineStyle(const RunAppearance& appearance) const noexcept
{
    return {static_cast<uint8_t>(appearance.strikeout), appearance.strikeoutColor, appearance.strikeoutWordsOnly};
}

int32_t StrikeoutCalculator::position(const BoxFacts& facts) const noexcept
{
    return facts.scriptOffset + facts.strikeoutPosition;
}

void addTabLeaderLines(Row& row, std::span<const BoxFacts> facts)
{
    const int32_t baseLine = row.bounds.y + row.baseLineOffset;
    for (size_t index = 0; index < row.boxes.size(); ++index) {
        const Box& box = row.boxes[index];
        if (box.kind != BoxKind::TabSpace || box.bounds.width <= 0)
            continue;
        const bool thick = box.leader == model::TabLeaderType::ThickLine;
        if (box.leader != model::TabLeaderType::Underline && !thick)
            continue;
        const BoxFacts& tabFacts = facts[index];
        const int32_t thickness = std::max(1, tabFacts.underlineThickness) * (thick ? 2 : 1);
        const auto style = static_cast<uint8_t>(thick ? model::UnderlineType::ThickSingle : model::UnderlineType::Single);
        row.extendedBoxes.push_back(lineBox(ExtendedBoxKind::Underline, box.bounds.x, box.bounds.x + box.bounds.width, baseLine,
                                            tabFacts.scriptOffset + tabFacts.underlinePosition, thickness,
                                            tabFacts.appearance.textColor, style));
    }
}

} // namespace velmo::layout
