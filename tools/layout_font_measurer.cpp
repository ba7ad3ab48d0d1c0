#include "tools/layout_font_measurer.h"

#include "layout/fonts/freetype_font_measurer.h"

namespace velmo::tools {

std::unique_ptr<layout::IFontMeasurer> createLayoutFontMeasurer()
{
    return std::make_unique<layout::FreeTypeFontMeasurer>(1440);
}

} // namespace velmo::tools
