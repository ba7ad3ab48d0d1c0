#pragma once

#include "model/pictures/geometry.h"

#include <cstdint>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
class Section;
struct ColumnsInfo;
} // namespace velmo::model

namespace velmo::layout {

/// A section's sheet and the area inside its margins, in layout units.
struct SectionPageGeometry {
    model::Rectangle page;   // (0, 0, page width, page height)
    model::Rectangle client; // inside the margins; negative top and bottom margins count by their size
};

[[nodiscard]] SectionPageGeometry calculatePageGeometry(const model::Section& section,
                                                        const model::DocumentModelUnitToLayoutUnitConverter& converter);

/// The columns of `area`: equal widths share the area after the spaces between them (the first
/// columns take one unit of the remainder each), individual widths stand side by side with their
/// own spaces. A count below 1 is taken as 1, and spaces shrink so every column is at least one
/// unit wide.
[[nodiscard]] std::vector<model::Rectangle> calculateColumnBounds(const model::ColumnsInfo& columns, const model::Rectangle& area,
                                                                  const model::DocumentModelUnitToLayoutUnitConverter& converter);

} // namespace velmo::layout
