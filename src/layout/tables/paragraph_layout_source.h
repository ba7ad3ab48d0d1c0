#pragma once

#include "core/positions.h"
#include "layout/boxes/paragraph_box_collection.h"
#include "layout/formatter/rows_controller.h"

#include <cstdint>

namespace velmo::layout {

/// What laying out a story's paragraphs needs of whoever walks the story: each paragraph's
/// measured boxes and its settings for the row pass in a column of given edges.
class IParagraphLayoutSource {
public:
    virtual ~IParagraphLayoutSource() = default;
    /// The boxes of the paragraph formatted next, its note references numbered on from those
    /// formatted before it. Valid as long as the paragraph is not edited.
    [[nodiscard]] virtual const ParagraphBoxCollection& boxesToFormat(ParagraphIndex paragraphIndex) = 0;
    /// The boxes of a paragraph to measure its widths, numbering nothing on.
    [[nodiscard]] virtual const ParagraphBoxCollection& boxesToMeasure(ParagraphIndex paragraphIndex) = 0;
    [[nodiscard]] virtual ParagraphLayoutSettings paragraphSettings(ParagraphIndex paragraphIndex, int32_t columnLeft,
                                                                    int32_t columnRight) const = 0;
};

} // namespace velmo::layout
