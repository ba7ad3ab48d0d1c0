#include "tools/layout_font_measurer.h"

#include "layout/fonts/freetype_font_measurer.h"

namespace velmo::tools {

std::unique_ptr<layout::IFontMeasurer> createLayoutFontMeasurer()
{
    // The installed fonts, in twips: what the documents name, matched as the editor matches them.
    return std::make_unique<layout::FreeTypeFontMeasurer>(1440);
}

} // namespace velmo::tools
