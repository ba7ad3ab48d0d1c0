#pragma once

#include "layout/boxes/row.h"
#include "layout/final/box_facts.h"

#include <span>

namespace velmo::layout {

/// Sets the row's tight bounds: across the row, from the highest top to the lowest bottom of its
/// text and objects (white space and marks left out, raised and lowered text where it stands);
/// the row's bounds when it has none.
void setTightRowBounds(Row& row, std::span<const BoxFacts> facts);

/// Appends the row's background highlights (consecutive boxes of one back colour), hidden-text
/// marks (consecutive hidden boxes), both as high as the tight bounds, and a mark over each field
/// code box, as the row's processing flags ask. Marks that end a line get no highlight.
void addHighlightBoxes(Row& row, std::span<const BoxFacts> facts);

} // namespace velmo::layout
