#pragma once

#include "layout/pages/document_layout.h"

namespace velmo::testing {

/// The one column of a page put together by hand: made over the page's client bounds the first
/// time it is asked for.
inline layout::Column& singleColumn(layout::Page& page)
{
    if (page.areas.empty())
        page.areas.push_back(layout::PageArea{page.clientBounds, SectionIndex(0), {layout::Column{page.clientBounds, {}, {}}}});
    return page.areas.front().columns.front();
}

} // namespace velmo::testing
