#include "layout/pages/section_page_geometry.h"

#include "model/sections/document_model_unit_converter.h"
#include "model/sections/section.h"

#include <algorithm>
#include <cstdlib>

namespace velmo::layout {

SectionPageGeometry calculatePageGeometry(const model::Section& section, const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    const model::PageInfo& pageInfo = section.page();
    const model::MarginsInfo& margins = section.margins();
    SectionPageGeometry geometry;
    geometry.page = {0, 0, std::max(1, converter.toLayoutUnits(pageInfo.width)), std::max(1, converter.toLayoutUnits(pageInfo.height))};
    const int32_t gutter = margins.gutterAlignment == model::SectionGutterAlignment::Left ? margins.gutter : 0;
    model::Rectangle& client = geometry.client;
    client.x = converter.toLayoutUnits(margins.left + gutter);
    client.y = converter.toLayoutUnits(std::abs(margins.top));
    client.width = std::max(1, geometry.page.width - client.x - converter.toLayoutUnits(margins.right));
    client.height = std::max(1, geometry.page.height - client.y - converter.toLayoutUnits(std::abs(margins.bottom)));
    return geometry;
}

std::vector<model::Rectangle> calculateColumnBounds(const model::ColumnsInfo& columns, const model::Rectangle& area,
                                                    const model::DocumentModelUnitToLayoutUnitConverter& converter)
{
    std::vector<model::Rectangle> bounds;
    const bool individual = !columns.equalWidthColumns && !columns.columns.empty();
    const int64_t count = individual ? static_cast<int64_t>(columns.columns.size()) : std::max(1, columns.columnCount);
    if (count <= 1) {
        bounds.push_back(area);
        return bounds;
    }
    bounds.reserve(static_cast<size_t>(count));
    if (individual) {
        int64_t x = area.x;
        for (const model::ColumnInfo& column : columns.columns) {
            const int32_t width = std::max(1, converter.toLayoutUnits(column.width));
            bounds.push_back({static_cast<int32_t>(x), area.y, width, area.height});
            x += width + std::max(0, converter.toLayoutUnits(column.space));
        }
        return bounds;
    }
    const int64_t width = std::max(1, area.width);
    // Every column keeps at least one unit: the spaces give way first.
    const int64_t space = std::clamp<int64_t>(converter.toLayoutUnits(columns.space), 0, std::max<int64_t>(0, (width - count) / (count - 1)));
    const int64_t available = std::max<int64_t>(count, width - space * (count - 1));
    const int64_t columnWidth = available / count;
    const int64_t remainder = available % count;
    int64_t x = area.x;
    for (int64_t index = 0; index < count; ++index) {
        const int64_t thisWidth = columnWidth + (index < remainder ? 1 : 0);
        bounds.push_back({static_cast<int32_t>(x), area.y, static_cast<int32_t>(thisWidth), area.height});
        x += thisWidth + space;
    }
    return bounds;
}

} // namespace velmo::layout
