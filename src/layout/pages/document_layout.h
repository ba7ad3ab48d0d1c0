#pragma once

#include "core/positions.h"
#include "layout/boxes/row.h"
#include "model/formatting/alpha_color.h"
#include "model/pictures/geometry.h"

#include <cstdint>
#include <vector>

namespace velmo::layout {

/// The background of a paragraph with shading, behind its rows in one column.
struct ParagraphShading {
    model::Rectangle bounds;
    model::AlphaColor color = 0;
};

/// One page: its rows of the main story placed on it, in layout units from the page's top-left
/// corner.
struct Page {
    model::Rectangle bounds;       // (0, 0, page width, page height)
    model::Rectangle clientBounds; // inside the margins
    SectionIndex sectionIndex;
    std::vector<Row> rows;
    std::vector<ParagraphShading> shadings;
};

/// A laid-out document: its pages in order, in the layout unit of `unitsPerInch`.
struct DocumentLayout {
    int32_t unitsPerInch = 1440;
    std::vector<Page> pages;
};

} // namespace velmo::layout
