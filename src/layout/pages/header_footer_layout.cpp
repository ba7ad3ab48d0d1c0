/*
 * Lays out a page's header and footer through the story formatter and moves the page's client
 * bounds clear of them. The header is laid out from its offset in at most half the page; the
 * footer is laid out in half the page above its offset and then shifted down so its content ends
 * there. A final step keeps the body at least one default-font line high and within the page.
 * Bottoms are computed in int64_t so that coordinate plus height cannot overflow.
 */
#include "layout/pages/header_footer_layout.h"

#include "layout/fonts/font_measurer.h"
#include "layout/pages/page_controller.h"
#include "layout/pages/style_font.h"
#include "model/document_model.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/sections/section.h"
#include "model/sections/section_headers_footers.h"
#include "model/story/content_type.h"

#include <algorithm>

namespace velmo::layout {
namespace {

[[nodiscard]] int64_t bottom(const model::Rectangle& rectangle) noexcept { return int64_t{rectangle.y} + rectangle.height; }

} // namespace

HeaderFooterLayout::HeaderFooterLayout(const model::DocumentModel& document, IFontMeasurer& measurer,
                                       const model::DocumentModelUnitToLayoutUnitConverter& converter, const IHyphenationService* hyphenation)
    : document_(document), measurer_(measurer), converter_(converter), formatter_(document, measurer, converter, hyphenation)
{
}

int32_t HeaderFooterLayout::minimumBodyHeight()
{
    // Measured once and cached; at least 1 even if the font reports no line spacing.
    if (!minimumBodyHeight_)
        minimumBodyHeight_ = std::max(1, measurer_.fontInfo(styleFontIndex(document_, measurer_, {})).lineSpacing);
    return *minimumBodyHeight_;
}

void HeaderFooterLayout::layOut(Page& page, SectionIndex sectionIndex, bool firstPageOfSection)
{
    const model::Section& section = document_.section(sectionIndex);
    const model::MarginsInfo& margins = section.margins();
    // Even or odd follows the page's ordinal, not its index in the layout.
    const bool evenPage = page.pageOrdinal % 2 == 0;
    const bool oddAndEven = document_.documentInfo().differentOddAndEvenPages;
    // Each story may take at most half the page height, and at least 1.
    const int32_t halfPage = std::max(1, page.bounds.height / 2);
    model::Rectangle& client = page.clientBounds;
    int64_t clientTop = client.y;
    int64_t clientBottom = bottom(client);

    // Both stories are cleared first, so a page laid out again keeps no stale header or footer.
    page.header.reset();
    page.footer.reset();
    if (const model::SectionHeaderFooterBase* header =
            model::actualHeaderFooter(section, model::ContentTypeKind::Header, firstPageOfSection, evenPage, oddAndEven)) {
        // The offset is clamped into [0, page height], so an offset beyond the page is taken as
        // the page's edge.
        const int32_t top = std::clamp(converter_.toLayoutUnits(margins.headerOffset), 0, page.bounds.height);
        const model::Rectangle available{client.x, top, client.width, halfPage};
        page.header = formatter_.layOutArea(header->pieceTable(), available, sectionIndex, page);
        // A negative top margin leaves the body's top in place and lets the header overlap it.
        if (page.header && margins.top >= 0)
            clientTop = std::max(clientTop, bottom(page.header->area.bounds));
    }
    if (const model::SectionHeaderFooterBase* footer =
            model::actualHeaderFooter(section, model::ContentTypeKind::Footer, firstPageOfSection, evenPage, oddAndEven)) {
        // The available bottom is the page height minus the clamped footer offset; for example, a
        // page 15840 high with an offset of 720 gives 15120.
        const int32_t availableBottom = page.bounds.height - std::clamp(converter_.toLayoutUnits(margins.footerOffset), 0, page.bounds.height);
        const model::Rectangle available{client.x, availableBottom - halfPage, client.width, halfPage};
        page.footer = formatter_.layOutArea(footer->pieceTable(), available, sectionIndex, page);
        if (page.footer) {
            // Bottom-aligned: the content ends at the available bottom.
            PageArea& area = page.footer->area;
            // The shift moves the content so its bottom lands exactly on availableBottom; each
            // column takes the area's bounds and every row moves with it.
            const int32_t dy = availableBottom - static_cast<int32_t>(bottom(area.bounds));
            area.bounds.y += dy;
            for (Column& column : area.columns) {
                column.bounds = area.bounds;
                for (Row& row : column.rows)
                    moveRow(row, 0, dy);
            }
            if (margins.bottom >= 0)
                clientBottom = std::min(clientBottom, int64_t{area.bounds.y});
        }
    }

    // The body keeps at least one line, within the page.
    const int64_t minimumHeight = minimumBodyHeight();
    // When the body is too short, its bottom is pushed down to one line below its top but kept
    // within the page, and its top is then pulled up if needed. For example, top 1000, bottom
    // 1100, minimum 240 and page 1200 give bottom 1200 and top 960.
    if (clientBottom - clientTop < minimumHeight) {
        clientBottom = std::min<int64_t>(page.bounds.height, std::max(clientBottom, clientTop + minimumHeight));
        clientTop = std::max<int64_t>(0, clientBottom - minimumHeight);
    }
    client.y = static_cast<int32_t>(clientTop);
    // The resulting height never drops below 1.
    client.height = static_cast<int32_t>(std::max<int64_t>(1, clientBottom - clientTop));
}

} // namespace velmo::layout
