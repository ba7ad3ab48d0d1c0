#include "layout/spacing/line_spacing_calculator.h"

#include "core/editor_exception.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmo::layout {

std::unique_ptr<LineSpacingCalculatorBase>
LineSpacingCalculatorBase::getLineSpacingCalculator(model::ParagraphLineSpacing type, float value,
                                                    const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    // Exactly and AtLeast store twips; a fraction is dropped, and a row is never less than 1 high.
    const auto fixedSpacing = [&] {
        const double twips = std::isfinite(value) ? std::clamp(static_cast<double>(value), -1e9, 1e9) : 0.0;
        return std::max(1, converter.toLayoutUnits(static_cast<int32_t>(std::trunc(twips))));
    };
    switch (type) {
    case model::ParagraphLineSpacing::Single: return std::make_unique<SingleSpacingCalculator>();
    case model::ParagraphLineSpacing::Sesquialteral: return std::make_unique<SesquialteralSpacingCalculator>();
    case model::ParagraphLineSpacing::Double: return std::make_unique<DoubleSpacingCalculator>();
    case model::ParagraphLineSpacing::Multiple:
        if (value == 0.0f)
            return std::make_unique<MultipleSpacingCalculator>(1.0f);
        if (!(value > 0.0f))
            throw core::EditorException::invalidValue(std::to_string(value), "multiplier");
        return std::make_unique<MultipleSpacingCalculator>(value);
    case model::ParagraphLineSpacing::Exactly: return std::make_unique<ExactlySpacingCalculator>(fixedSpacing());
    case model::ParagraphLineSpacing::AtLeast: return std::make_unique<AtLeastSpacingCalculator>(fixedSpacing());
    }
    throw core::EditorException::internalError();
}

int32_t LineSpacingCalculatorBase::calcRowHeightFromInlineObject(int32_t currentHeight, int32_t maxPictureHeight,
                                                                 int32_t maxDescent) const noexcept
{
    return std::max(currentHeight, maxPictureHeight + maxDescent);
}

int32_t LineSpacingCalculatorBase::calculateSpacing(int32_t rowHeight, int32_t maxAscentAndFree, int32_t maxPictureHeight,
                                                    int32_t maxDescent) const noexcept
{
    if (maxAscentAndFree == 0 && maxDescent == 0)
        return rowHeight;
    const int32_t h = maxAscentAndFree + maxDescent;
    if (maxAscentAndFree < maxPictureHeight)
        return inlineObjectSpacing(rowHeight, h, maxPictureHeight, maxDescent);
    return spacing(h);
}

int32_t LineSpacingCalculatorBase::inlineObjectSpacing(int32_t rowHeight, int32_t h, int32_t, int32_t) const noexcept
{
    return spacing(h) + rowHeight - h;
}

MultipleSpacingCalculator::MultipleSpacingCalculator(float multiplier) noexcept : multiplier_(multiplier)
{
    const double inTwoHundredFortieths = static_cast<double>(multiplier) * 240.0;
    const double nearest = std::round(inTwoHundredFortieths);
    if (std::abs(inTwoHundredFortieths - nearest) < 1e-3 && nearest > 0 && nearest < 1e9)
        twoHundredFortieths_ = static_cast<int64_t>(nearest);
}

int32_t MultipleSpacingCalculator::spacing(int32_t h) const noexcept
{
    const double exact = twoHundredFortieths_ > 0 ? static_cast<double>(int64_t{h} * twoHundredFortieths_ / 240)
                                                  : std::trunc(h * static_cast<double>(multiplier_));
    return static_cast<int32_t>(std::clamp(exact, -2147483647.0, 2147483647.0));
}

int32_t SingleSpacingCalculator::inlineObjectSpacing(int32_t, int32_t, int32_t maxPictureHeight, int32_t maxDescent) const noexcept
{
    return maxDescent + maxPictureHeight;
}

// A picture taller than the text keeps the row at least as high as the picture and the spacing.
int32_t AtLeastSpacingCalculator::inlineObjectSpacing(int32_t rowHeight, int32_t, int32_t, int32_t) const noexcept
{
    return std::max(spacing_, rowHeight);
}

} // namespace velmo::layout
