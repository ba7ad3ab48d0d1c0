#include "tools/layout_font_measurer.h"

#include "layout/fonts/fixed_font_measurer.h"

namespace velmo::tools {

std::unique_ptr<layout::IFontMeasurer> createLayoutFontMeasurer()
{
    // The fixed-metrics font until the measurer of installed fonts is wired in here.
    return std::make_unique<layout::FixedFontMeasurer>();
}

} // namespace velmo::tools
