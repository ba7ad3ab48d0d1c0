#include "layout/final/box_facts.h"

#include "layout/fonts/font_measurer.h"

namespace velmo::layout {
namespace {

[[nodiscard]] model::AlphaColor lineColor(model::AlphaColor ownColor, model::AlphaColor textColor) noexcept
{
    return ownColor != model::kEmptyColor ? ownColor : textColor;
}

[[nodiscard]] bool isInlineObject(BoxKind kind) noexcept
{
    return kind == BoxKind::InlinePicture || kind == BoxKind::InlineCustomObject;
}

[[nodiscard]] int32_t scriptOffset(const FontInfo& font, model::CharacterFormattingScript script) noexcept
{
    switch (script) {
    case model::CharacterFormattingScript::Normal: return 0;
    case model::CharacterFormattingScript::Subscript: return font.subscriptOffset;
    case model::CharacterFormattingScript::Superscript: return font.superscriptOffset;
    }
    return 0;
}

} // namespace

RunAppearance runAppearance(const model::CharacterFormattingInfo& formatting) noexcept
{
    RunAppearance appearance;
    appearance.textColor = formatting.foreColor();
    appearance.underline = formatting.fontUnderlineType();
    appearance.underlineColor = lineColor(formatting.underlineColor(), formatting.foreColor());
    appearance.underlineWordsOnly = formatting.underlineWordsOnly();
    appearance.strikeout = formatting.fontStrikeoutType();
    appearance.strikeoutColor = lineColor(formatting.strikeoutColor(), formatting.foreColor());
    appearance.strikeoutWordsOnly = formatting.strikeoutWordsOnly();
    appearance.script = formatting.script();
    appearance.backColor = formatting.backColor();
    appearance.hidden = formatting.hidden();
    return appearance;
}

BoxFacts boxFacts(const Box& box, const RunAppearance& appearance, const IFontMeasurer& measurer)
{
    const FontInfo& font = measurer.fontInfo(box.fontIndex);
    BoxFacts facts;
    facts.appearance = appearance;
    facts.underlinePosition = font.underlinePosition;
    facts.underlineThickness = font.underlineThickness;
    facts.strikeoutPosition = font.strikeoutPosition;
    facts.strikeoutThickness = font.strikeoutThickness;
    if (isInlineObject(box.kind)) {
        facts.ascentAndFree = facts.baseAscentAndFree = box.bounds.height;
        return facts;
    }
    const FontInfo& base = font.baseFontIndex >= 0 ? measurer.fontInfo(font.baseFontIndex) : font;
    facts.ascentAndFree = font.ascentAndFree();
    facts.descent = font.descent;
    facts.baseAscentAndFree = base.ascentAndFree();
    facts.baseDescent = base.descent;
    facts.scriptOffset = scriptOffset(font, appearance.script);
    return facts;
}

} // namespace velmo::layout
