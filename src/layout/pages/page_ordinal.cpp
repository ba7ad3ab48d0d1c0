#include "layout/pages/page_ordinal.h"

#include "model/sections/section_properties.h"

namespace velmo::layout {

PageOrdinal calculatePageOrdinal(PageOrdinal previous, bool firstPageOfSection, const model::PageNumberingInfo& numbering,
                                 model::SectionStartType startType) noexcept
{
    PageOrdinal next;
    next.skippedPages = previous.skippedPages;
    const bool restarts = firstPageOfSection && !numbering.continueNumbering && numbering.firstPageNumber >= 0;
    next.ordinal = restarts ? numbering.firstPageNumber : previous.ordinal + 1;
    if (!firstPageOfSection)
        return next;
    const bool wantsOdd = startType == model::SectionStartType::OddPage;
    const bool wantsEven = startType == model::SectionStartType::EvenPage;
    const bool isOdd = next.ordinal % 2 != 0;
    if ((wantsOdd && !isOdd) || (wantsEven && isOdd)) {
        ++next.ordinal;
        ++next.skippedPages;
    }
    return next;
}

} // namespace velmo::layout
