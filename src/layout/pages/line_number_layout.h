#pragma once

#include "layout/pages/document_layout.h"

#include <cstdint>
#include <optional>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;

/// The line numbers of a complete page. The rows controller counts lines as rows are made; where
/// a section restarts its numbers on every page, the page's rows are numbered again here, from
/// the section's starting number at the page's first counted row (rows that move on to a new
/// page were counted on the page before). Then every row with a number to show gets a box in the
/// "Line Number" style's font, ending its section's distance (a quarter inch when none) left of
/// its column.
class LineNumberLayout {
public:
    /// The document, measurer and converter outlive the layout.
    LineNumberLayout(const model::DocumentModel& document, IFontMeasurer& measurer,
                     const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : document_(document), measurer_(measurer), converter_(converter)
    {
    }

    /// Renumbers the page's rows when its first section restarts per page, and makes its boxes anew.
    void numberPage(Page& page);

private:
    void renumberRows(Page& page) const;
    [[nodiscard]] int32_t fontIndex();

    const model::DocumentModel& document_;
    IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    std::optional<int32_t> fontIndex_; // found on first use
};

} // namespace velmo::layout
