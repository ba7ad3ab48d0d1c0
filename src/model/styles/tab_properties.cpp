/*
 * Gives a tab container an undoable tab stop list. The list lives in the document's tab formatting
 * cache, and the container keeps only its index.
 */
#include "model/styles/tab_properties.h"

#include "model/document_model.h"
#include "model/history/index_change_history_item.h"
#include "model/story/piece_table.h"

namespace velmo::model {

const TabFormattingInfo& TabProperties::info() const
{
    return container_.pieceTable().documentModel().cache().tabFormattingInfoCache()[container_.tabsIndex()];
}

void TabProperties::setInfo(const TabFormattingInfo& tabs)
{
    PieceTable& pieceTable = container_.pieceTable();
    // The list is added to the cache first. Only the returned index goes to the shared
    // index-change step, with the container's setter used in both directions.
    const int32_t newIndex = pieceTable.documentModel().cache().tabFormattingInfoCache().add(tabs);
    recordIndexChange(pieceTable, container_.tabsIndex(), newIndex,
                      [&container = container_](int32_t index) { container.setTabsIndex(index); });
}

void TabProperties::setInfoInitial(const TabFormattingInfo& tabs)
{
    container_.setTabsIndex(container_.pieceTable().documentModel().cache().tabFormattingInfoCache().add(tabs));
}

} // namespace velmo::model
