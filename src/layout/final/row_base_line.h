#pragma once

#include "layout/boxes/row.h"
#include "layout/final/box_facts.h"

#include <span>

namespace velmo::layout {

class LineSpacingCalculatorBase;

/// Sets the row's baseline under the paragraph's line-spacing rule and moves every box, the
/// numbering list box included, to stand on it (raised and lowered text by its script offset).
/// `facts` holds one entry per box of the row; `numberingFacts` is null when the row has no
/// numbering list box. The row's height is left as it is: the row pass fixed it.
void formatRowBaseLine(Row& row, std::span<const BoxFacts> facts, const BoxFacts* numberingFacts,
                       const LineSpacingCalculatorBase& lineSpacing);

} // namespace velmo::layout
