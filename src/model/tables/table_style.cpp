#include "model/tables/table_style.h"

#include "model/document_model.h"
#include "model/history/index_change_history_item.h"

#include <functional>

namespace velmo::model {

TableStyleFormatting& TableStyle::formattingCore(std::optional<ConditionalTableStyleFormattingType> part)
{
    if (!part)
        return formatting_;
    std::optional<TableStyleFormatting>& conditional = slot(*part);
    if (!conditional) {
        conditional.emplace();
        ++conditionalPartCount_;
    }
    return *conditional;
}

void TableStyle::changeTableProperties(const std::function<void(TablePropertiesInfo&)>& change,
                                       std::optional<ConditionalTableStyleFormattingType> part)
{
    int32_t& index = formattingCore(part).tablePropertiesIndex;
    recordIndexChange(index, index, storeChangedRecord(documentModel_.cache().tablePropertiesCache(), index, change));
}

void TableStyle::changeCellProperties(const std::function<void(TableCellPropertiesInfo&)>& change,
                                      std::optional<ConditionalTableStyleFormattingType> part)
{
    int32_t& index = formattingCore(part).cellPropertiesIndex;
    recordIndexChange(index, index, storeChangedRecord(documentModel_.cache().tableCellPropertiesCache(), index, change));
}

} // namespace velmo::model
