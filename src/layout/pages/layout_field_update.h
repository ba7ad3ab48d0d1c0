#pragma once

#include "layout/pages/document_layout.h"

#include <functional>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::layout {

/// Update passes at most: a table of contents that grows or shrinks moves the pages after it,
/// so the first pass's numbers can be off; the second mends them, the third the rare number whose
/// own width moved a page again.
inline constexpr int kMaxFieldUpdatePasses = 3;

/// Updates every field of `document` with the pages of its layout (PAGE, NUMPAGES, PAGEREF and
/// the page numbers of tables of contents): lays it out with `layOut`, updates all fields against
/// that layout, and repeats until a pass leaves every story's text as it was, at most
/// kMaxFieldUpdatePasses times. Returns the layout of the document as it ends. The layout service
/// is installed in the document's field services only while a pass runs.
[[nodiscard]] DocumentLayout updateFieldsWithLayout(model::DocumentModel& document, const std::function<DocumentLayout()>& layOut);

} // namespace velmo::layout
