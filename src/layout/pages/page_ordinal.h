#pragma once

#include <cstdint>

namespace velmo::model {
enum class SectionStartType : uint8_t;
struct PageNumberingInfo;
} // namespace velmo::model

namespace velmo::layout {

/// The number a new page shows and the blank pages skipped up to it.
struct PageOrdinal {
    int32_t ordinal = 1;
    int32_t skippedPages = 0;
};

/// The number of the page after one showing `previous` (none before the first page: ordinal 0,
/// nothing skipped). On a section's first page, numbering restarts at the section's first page
/// number unless it continues, and an odd or even page start skips a number (a blank page) when
/// the number would have the wrong parity.
[[nodiscard]] PageOrdinal calculatePageOrdinal(PageOrdinal previous, bool firstPageOfSection, const model::PageNumberingInfo& numbering,
                                               model::SectionStartType startType) noexcept;

} // namespace velmo::layout
