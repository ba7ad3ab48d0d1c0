#pragma once

#include "layout/boxes/row.h"
#include "layout/final/box_facts.h"

#include <span>

namespace velmo::layout {

/// Draws one kind of character line (underline or strike-out) under a row's text as extended
/// boxes. Consecutive boxes with the same line type, script and colour share one line; its
/// position and thickness are the width-weighted means of the boxes' fonts (a line over boxes of
/// no width takes its first box's). Words-only lines skip spaces; trailing white space and the
/// marks after the last visible box get no line. Calculators hold no state.
class CharacterLineCalculatorBase {
public:
    virtual ~CharacterLineCalculatorBase() = default;

    /// Appends the row's lines to its extended boxes. The row's baseline and box positions must
    /// be final; `facts` holds one entry per box.
    void calculate(Row& row, std::span<const BoxFacts> facts) const;

protected:
    /// How a run's appearance asks for this kind of line; type 0 means no line.
    struct LineStyle {
        uint8_t type = 0;
        model::AlphaColor color = model::kEmptyColor;
        bool wordsOnly = false;
    };
    [[nodiscard]] virtual ExtendedBoxKind kind() const noexcept = 0;
    [[nodiscard]] virtual LineStyle lineStyle(const RunAppearance& appearance) const noexcept = 0;
    /// The box's line position relative to the baseline (its script offset included), and thickness.
    [[nodiscard]] virtual int32_t position(const BoxFacts& facts) const noexcept = 0;
    [[nodiscard]] virtual int32_t thickness(const BoxFacts& facts) const noexcept = 0;
};

class UnderlineCalculator final : public CharacterLineCalculatorBase {
protected:
    [[nodiscard]] ExtendedBoxKind kind() const noexcept override { return ExtendedBoxKind::Underline; }
    [[nodiscard]] LineStyle lineStyle(const RunAppearance& appearance) const noexcept override;
    [[nodiscard]] int32_t position(const BoxFacts& facts) const noexcept override;
    [[nodiscard]] int32_t thickness(const BoxFacts& facts) const noexcept override { return facts.underlineThickness; }
};

class StrikeoutCalculator final : public CharacterLineCalculatorBase {
protected:
    [[nodiscard]] ExtendedBoxKind kind() const noexcept override { return ExtendedBoxKind::Strikeout; }
    [[nodiscard]] LineStyle lineStyle(const RunAppearance& appearance) const noexcept override;
    [[nodiscard]] int32_t position(const BoxFacts& facts) const noexcept override;
    [[nodiscard]] int32_t thickness(const BoxFacts& facts) const noexcept override { return facts.strikeoutThickness; }
};

/// Appends an underline for each tab of the row whose leader is a line (Underline, ThickLine),
/// across the tab at its font's underline position; a thick line is twice as thick.
void addTabLeaderLines(Row& row, std::span<const BoxFacts> facts);

} // namespace velmo::layout
