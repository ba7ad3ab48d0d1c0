#pragma once

#include "layout/boxes/box.h"
#include "model/formatting/alpha_color.h"
#include "model/formatting/character_formatting_info.h"

#include <cstdint>

namespace velmo::layout {

class IFontMeasurer;

/// What the final pass draws for a run: lines, highlight, hidden marks. Colours are resolved:
/// a line of automatic colour takes the text colour.
struct RunAppearance {
    model::AlphaColor textColor = model::kEmptyColor;
    model::UnderlineType underline = model::UnderlineType::None;
    model::AlphaColor underlineColor = model::kEmptyColor;
    bool underlineWordsOnly = false;
    model::StrikeoutType strikeout = model::StrikeoutType::None;
    model::AlphaColor strikeoutColor = model::kEmptyColor;
    bool strikeoutWordsOnly = false;
    model::CharacterFormattingScript script = model::CharacterFormattingScript::Normal;
    model::AlphaColor backColor = model::kEmptyColor;
    bool hidden = false;
};

[[nodiscard]] RunAppearance runAppearance(const model::CharacterFormattingInfo& formatting) noexcept;

/// The vertical measures of one box the final pass works with, in layout units relative to the
/// baseline. "Base" values come from the base font of raised or lowered text, so that scripts
/// never move the baseline.
struct BoxFacts {
    int32_t ascentAndFree = 0;
    int32_t descent = 0;
    int32_t baseAscentAndFree = 0;
    int32_t baseDescent = 0;
    int32_t scriptOffset = 0; // how far the box sits below (positive) or above the baseline
    int32_t underlinePosition = 0;
    int32_t underlineThickness = 1;
    int32_t strikeoutPosition = 0;
    int32_t strikeoutThickness = 1;
    RunAppearance appearance;
};

/// The facts of `box` whose run looks as `appearance` says. Inline objects stand on the baseline:
/// their whole height is ascent, their descent is 0.
[[nodiscard]] BoxFacts boxFacts(const Box& box, const RunAppearance& appearance, const IFontMeasurer& measurer);

} // namespace velmo::layout
