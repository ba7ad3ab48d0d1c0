#include "layout/formatter/tabs_controller.h"

#include "layout/fonts/font_info.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {

void TabsController::beginParagraph(const model::TabFormattingInfo& tabs, bool hanging, int32_t leftIndentTwips,
                                    int32_t defaultTabWidthTwips, int32_t columnLeft, int32_t paragraphRight,
                                    const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    tabs_ = tabs;
    if (hanging && tabs_.findTabItemIndexByPosition(leftIndentTwips) < 0) {
        model::TabInfo indentStop;
        indentStop.position = leftIndentTwips;
        tabs_.add(indentStop);
    }
    pending_.clear();
    converter_ = &converter;
    defaultTabWidth_ = defaultTabWidthTwips;
    columnLeft_ = columnLeft;
    paragraphRight_ = paragraphRight;
}

TabStop TabsController::nextTab(int32_t x) const
{
    int32_t position = converter_->toModelUnits(x - columnLeft_);
    // A stop found from the model position may round to the current layout position; step on
    // until it lies strictly to the right (bounded: each step moves at least one twip).
    for (int attempt = 0; attempt < 64; ++attempt, ++position) {
        TabStop stop;
        if (const auto tab = tabs_.findNextTab(position)) {
            stop.tab = *tab;
        } else {
            stop.tab.isDefault = true;
            const int64_t width = defaultTabWidth_;
            const int64_t next = width <= 0 ? position : width * (position / width + 1);
            stop.tab.position = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN / 2, INT32_MAX / 2));
        }
        stop.position = columnLeft_ + converter_->toLayoutUnits(stop.tab.position);
        if (stop.position > x)
            return stop;
    }
    TabStop stop;
    stop.tab.isDefault = true;
    stop.position = x + 1;
    return stop;
}

void TabsController::forgetFrom(int32_t boxIndex)
{
    while (!pending_.empty() && pending_.back().boxIndex >= boxIndex)
        pending_.pop_back();
}

int32_t TabsController::leaderCharacterWidth(model::TabLeaderType leader, const FontInfo& font) noexcept
{
    switch (leader) {
    case model::TabLeaderType::None: return 0;
    case model::TabLeaderType::Dots: return font.dotWidth;
    case model::TabLeaderType::MiddleDots: return font.middleDotWidth;
    case model::TabLeaderType::Hyphens: return font.dashWidth;
    case model::TabLeaderType::Underline:
    case model::TabLeaderType::ThickLine: return font.underscoreWidth;
    case model::TabLeaderType::EqualSign: return font.equalSignWidth;
    }
    return 0;
}

} // namespace velmo::layout
