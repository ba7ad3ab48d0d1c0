#pragma once

#include "model/formatting/paragraph_formatting_info.h"

#include <cstdint>
#include <memory>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

/// A paragraph's line-spacing rule: how a row's height follows from the tallest ascent-and-free
/// and descent of its boxes (h below), all in layout units. One per paragraph.
class LineSpacingCalculatorBase {
public:
    virtual ~LineSpacingCalculatorBase() = default;

    /// The calculator for `type`; `value` is the paragraph's LineSpacing (a multiplier for
    /// Multiple, twips for Exactly and AtLeast). Throws the invalid-value error for a Multiple
    /// multiplier below 0 (0 counts as 1).
    [[nodiscard]] static std::unique_ptr<LineSpacingCalculatorBase>
    getLineSpacingCalculator(model::ParagraphLineSpacing type, float value,
                             const model::DocumentModelUnitToLayoutUnitConverter& converter);

    [[nodiscard]] virtual model::ParagraphLineSpacing type() const noexcept = 0;
    /// The row's height once a box of height `newHeight` joins a row of height `oldHeight`.
    [[nodiscard]] virtual int32_t calcRowHeight(int32_t oldHeight, int32_t newHeight) const noexcept { return oldHeight > newHeight ? oldHeight : newHeight; }
    /// The spaced height of a row whose text is `h` high.
    [[nodiscard]] virtual int32_t spacing(int32_t h) const noexcept = 0;
    [[nodiscard]] virtual int32_t defaultRowHeight() const noexcept { return 0; }
    [[nodiscard]] virtual int32_t calcRowHeightFromInlineObject(int32_t currentHeight, int32_t maxPictureHeight, int32_t maxDescent) const noexcept;
    /// The final height of a row (see calculateSpacing).
    [[nodiscard]] int32_t calculateSpacing(int32_t rowHeight, int32_t maxAscentAndFree, int32_t maxPictureHeight, int32_t maxDescent) const noexcept;
    /// The baseline's distance from the row top for Exactly; 0 for the others.
    [[nodiscard]] virtual int32_t fixedBaseLineOffset() const noexcept { return 0; }

protected:
    /// The spacing of a row holding an inline object taller than its text.
    [[nodiscard]] virtual int32_t inlineObjectSpacing(int32_t rowHeight, int32_t h, int32_t maxPictureHeight, int32_t maxDescent) const noexcept;
};

class SingleSpacingCalculator final : public LineSpacingCalculatorBase {
public:
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::Single; }
    [[nodiscard]] int32_t spacing(int32_t h) const noexcept override { return h; }

protected:
    [[nodiscard]] int32_t inlineObjectSpacing(int32_t rowHeight, int32_t h, int32_t maxPictureHeight, int32_t maxDescent) const noexcept override;
};

class SesquialteralSpacingCalculator final : public LineSpacingCalculatorBase {
public:
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::Sesquialteral; }
    [[nodiscard]] int32_t spacing(int32_t h) const noexcept override { return static_cast<int32_t>(int64_t{h} * 3 / 2); }
};

class DoubleSpacingCalculator final : public LineSpacingCalculatorBase {
public:
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::Double; }
    [[nodiscard]] int32_t spacing(int32_t h) const noexcept override { return 2 * h; }
};

class MultipleSpacingCalculator final : public LineSpacingCalculatorBase {
public:
    explicit MultipleSpacingCalculator(float multiplier) noexcept;
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::Multiple; }
    [[nodiscard]] int32_t spacing(int32_t h) const noexcept override;
    [[nodiscard]] float multiplier() const noexcept { return multiplier_; }

private:
    float multiplier_;
    /// The multiplier in 240ths of a line, as documents store it, when it is a whole number of
    /// them; 0 otherwise. A float keeps such a value only nearly (1.15f is below 1.15), and the
    /// truncated height would come out one unit short.
    int64_t twoHundredFortieths_ = 0;
};

class ExactlySpacingCalculator final : public LineSpacingCalculatorBase {
public:
    explicit ExactlySpacingCalculator(int32_t spacing) noexcept : spacing_(spacing) {}
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::Exactly; }
    [[nodiscard]] int32_t calcRowHeight(int32_t, int32_t) const noexcept override { return spacing_; }
    [[nodiscard]] int32_t spacing(int32_t) const noexcept override { return spacing_; }
    [[nodiscard]] int32_t calcRowHeightFromInlineObject(int32_t, int32_t, int32_t) const noexcept override { return spacing_; }
    [[nodiscard]] int32_t fixedBaseLineOffset() const noexcept override { return static_cast<int32_t>(int64_t{spacing_} * 1825 / 2268); }

protected:
    [[nodiscard]] int32_t inlineObjectSpacing(int32_t, int32_t, int32_t, int32_t) const noexcept override { return spacing_; }

private:
    int32_t spacing_;
};

class AtLeastSpacingCalculator final : public LineSpacingCalculatorBase {
public:
    explicit AtLeastSpacingCalculator(int32_t spacing) noexcept : spacing_(spacing) {}
    [[nodiscard]] model::ParagraphLineSpacing type() const noexcept override { return model::ParagraphLineSpacing::AtLeast; }
    [[nodiscard]] int32_t spacing(int32_t h) const noexcept override { return h > spacing_ ? h : spacing_; }
    [[nodiscard]] int32_t defaultRowHeight() const noexcept override { return spacing_; }

protected:
    [[nodiscard]] int32_t inlineObjectSpacing(int32_t rowHeight, int32_t h, int32_t maxPictureHeight, int32_t maxDescent) const noexcept override;

private:
    int32_t spacing_;
};

} // namespace velmo::layout
