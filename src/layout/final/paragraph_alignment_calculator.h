#pragma once

#include "layout/boxes/row.h"
#include "model/formatting/paragraph_formatting_info.h"

#include <cstdint>
#include <span>

namespace velmo::layout {

/// Places a row's boxes horizontally within the row's bounds under one paragraph alignment. The
/// content starts at bounds.x + textOffset; space boxes are laid at their measured width
/// (minWidth), so aligning a row again gives the same result. Trailing white space after the
/// last visible box never pushes text: it may run past the right edge. A page break, column
/// break or section mark ending the row fills the rest of it. A numbering list box ends where
/// the row's first box begins. Calculators hold no state: one instance per alignment serves all
/// rows.
class ParagraphAlignmentCalculatorBase {
public:
    virtual ~ParagraphAlignmentCalculatorBase() = default;

    /// The shared calculator of `alignment`.
    [[nodiscard]] static const ParagraphAlignmentCalculatorBase& getAlignmentCalculator(model::ParagraphAlignment alignment) noexcept;

    void alignRow(Row& row) const;

protected:
    /// The row's horizontal frame and the boxes being aligned (an end mark is placed apart).
    struct RowSpan {
        int32_t left = 0;
        int32_t right = 0;
        int32_t start = 0;          // left + textOffset: where the content begins
        std::span<Box> boxes;
        int32_t lastVisibleIndex = -1; // -1 when no box is visible
        bool endsParagraph = false;    // the row's last box, or the one before it, ends the paragraph
        [[nodiscard]] std::span<Box> upToLastVisible() const noexcept { return boxes.first(static_cast<size_t>(lastVisibleIndex + 1)); }
        [[nodiscard]] std::span<Box> afterLastVisible() const noexcept { return boxes.subspan(static_cast<size_t>(lastVisibleIndex + 1)); }
        /// Whether the boxes up to the last visible one, laid from start, pass the right edge
        /// (a row with a single visible box that is the first box never counts).
        [[nodiscard]] bool overflows() const noexcept;
    };

    /// Lays the boxes one after another from `x`; returns the right of the last one.
    static int32_t lay(std::span<Box> boxes, int32_t x) noexcept;
    /// Sum of the boxes' widths, space boxes at their measured width.
    [[nodiscard]] static int32_t naturalWidth(std::span<const Box> boxes) noexcept;

    /// Aligns each part of a row beside floating objects within its own bounds.
    void alignParts(Row& row) const;
    virtual void align(const RowSpan& span) const = 0;
    /// Where an end mark alone on its row begins.
    [[nodiscard]] virtual int32_t loneEndMarkPosition(int32_t left, int32_t right) const noexcept = 0;
};

class ParagraphLeftAlignmentCalculator final : public ParagraphAlignmentCalculatorBase {
protected:
    void align(const RowSpan& span) const override;
    [[nodiscard]] int32_t loneEndMarkPosition(int32_t left, int32_t) const noexcept override { return left; }
};

class ParagraphRightAlignmentCalculator final : public ParagraphAlignmentCalculatorBase {
protected:
    void align(const RowSpan& span) const override;
    [[nodiscard]] int32_t loneEndMarkPosition(int32_t, int32_t right) const noexcept override { return right; }
};

class ParagraphCenterAlignmentCalculator final : public ParagraphAlignmentCalculatorBase {
protected:
    void align(const RowSpan& span) const override;
    [[nodiscard]] int32_t loneEndMarkPosition(int32_t left, int32_t right) const noexcept override
    {
        return static_cast<int32_t>((int64_t{left} + right) / 2);
    }
};

/// Stretches the spaces after the row's last tab so that the last visible box ends exactly at
/// the right edge. The last row of a paragraph, a row that overflows and a row without such
/// spaces are laid as Left lays them.
class ParagraphJustifyAlignmentCalculator final : public ParagraphAlignmentCalculatorBase {
protected:
    void align(const RowSpan& span) const override;
    [[nodiscard]] int32_t loneEndMarkPosition(int32_t left, int32_t) const noexcept override { return left; }
};

} // namespace velmo::layout
