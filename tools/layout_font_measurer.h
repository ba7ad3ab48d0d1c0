#pragma once

#include "layout/fonts/font_measurer.h"

#include <memory>

namespace velmo::tools {

/// The font measurer every layout command of the tool uses: the one place to choose it.
[[nodiscard]] std::unique_ptr<layout::IFontMeasurer> createLayoutFontMeasurer();

} // namespace velmo::tools
