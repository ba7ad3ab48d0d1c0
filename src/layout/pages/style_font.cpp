#include "layout/pages/style_font.h"

#include "layout/fonts/font_info.h"
#include "layout/fonts/font_measurer.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "model/document_model.h"
#include "model/formatting/merged_character_properties.h"
#include "model/styles/character_style.h"
#include "model/styles/document_styles.h"
#include "model/styles/paragraph_style.h"

namespace velmo::layout {

int32_t styleFontIndex(const model::DocumentModel& document, IFontMeasurer& measurer, std::u16string_view characterStyleName)
{
    const auto& properties = document.cache().characterFormattingCache();
    const model::DocumentStyles& styles = document.styles();
    // The top layer sets nothing: every property comes from the styles and the defaults.
    model::MergedCharacterProperties merged(properties[0]);
    const int32_t characterStyle = characterStyleName.empty() ? -1 : styles.characterStyles().styleIndexByName(characterStyleName);
    if (styles.characterStyles().isIndexValid(characterStyle)) {
        for (const model::CharacterStyle* style = &styles.characterStyles()[characterStyle]; style; style = style->parentStyle())
            merged.merge(properties[style->characterPropertiesIndex()]);
    }
    if (styles.paragraphStyles().isIndexValid(0)) {
        for (const model::ParagraphStyle* style = &styles.paragraphStyles()[0]; style; style = style->parentStyle())
            merged.merge(properties[style->characterPropertiesIndex()]);
    }
    merged.merge(properties[model::DocumentCache::kDefaultPropertiesIndex]);
    return measurer.fontIndex(fontDescriptor(merged.info()));
}

} // namespace velmo::layout
