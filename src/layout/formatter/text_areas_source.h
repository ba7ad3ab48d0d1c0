#pragma once

#include <cstdint>
#include <vector>

namespace velmo::layout {

/// A stretch of a row where text may stand, from left to right (right not included). Layout units.
struct TextArea {
    int32_t left = 0;
    int32_t right = 0;
    [[nodiscard]] int32_t width() const noexcept { return right - left; }
    friend bool operator==(const TextArea&, const TextArea&) = default;
};

/// What the rows controller asks of the page when floating objects or frames stand beside the
/// text: where a row may hold text.
class ITextAreasSource {
public:
    virtual ~ITextAreasSource() = default;
    /// Fills `areas` with the parts of left..right free for text over the band top..top + height,
    /// left to right; leaves it empty when nothing is free there.
    virtual void textAreas(int32_t left, int32_t right, int32_t top, int32_t height, std::vector<TextArea>& areas) const = 0;
    /// The bottom of the current column: a row that finds no area moves down no further.
    [[nodiscard]] virtual int32_t columnBottom() const = 0;
};

} // namespace velmo::layout
