#pragma once

#include "layout/floating/floating_object_box.h"
#include "layout/floating/paragraph_frame_box.h"
#include "layout/formatter/text_areas_source.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

/// A row's band and the narrowest areas kept beside objects. Layout units.
struct TextAreaBand {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t height = 0;
    /// The area that starts at the row's left must be at least this wide once anything was removed.
    int32_t minFirstAreaWidth = 0;
    /// Every other area must be at least this wide.
    int32_t minAreaWidth = 0;
};

/// The horizontal areas of a row band left for text beside `frames` (in the frames layout's order)
/// and `objects`. A frame that does not wrap removes nothing, a not-beside frame leaves no text
/// beside it; objects remove their extended bounds and the sides text may not take; an object
/// in front of or behind the text removes nothing, a top-and-bottom one the whole band.
void calculateTextAreas(const TextAreaBand& band, std::span<const ParagraphFrameBox> frames, std::span<const FloatingObjectBox> objects,
                        std::vector<TextArea>& areas);

/// The frames and floating objects of the current page, and the text areas they leave each row.
class FloatingObjectsCurrentHorizontalPositionController final : public ITextAreasSource {
public:
    /// The converter outlives the controller; `columnBottom` is the current column's bottom.
    FloatingObjectsCurrentHorizontalPositionController(const model::DocumentModelUnitToLayoutUnitConverter& converter, int32_t columnBottom);

    void setColumnBottom(int32_t bottom) noexcept { columnBottom_ = bottom; }
    /// Adds a frame after those already in the frames layout.
    void addFrame(const ParagraphFrameBox& frame) { frames_.push_back(frame); }
    /// Adds an object; only objects that wrap text take room from rows.
    void addObject(const FloatingObjectBox& object);
    /// Forgets every frame and object (a new page).
    void clear() noexcept;
    [[nodiscard]] bool isEmpty() const noexcept { return frames_.empty() && objects_.empty(); }

    void textAreas(int32_t left, int32_t right, int32_t top, int32_t height, std::vector<TextArea>& areas) const override;
    [[nodiscard]] int32_t columnBottom() const override { return columnBottom_; }

private:
    std::vector<ParagraphFrameBox> frames_;
    std::vector<FloatingObjectBox> objects_;
    int32_t minFirstAreaWidth_;
    int32_t minAreaWidth_;
    int32_t columnBottom_;
};

} // namespace velmo::layout
