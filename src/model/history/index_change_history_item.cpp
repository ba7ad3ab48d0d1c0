/*
 * Runs one item through the document's history inside a batch update of its own. The commit is
 * reached only when execute returns normally.
 */
#include "model/history/index_change_history_item.h"

#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/story/piece_table.h"

namespace velmo::model {

void executeInOwnBatch(PieceTable& pieceTable, std::unique_ptr<HistoryItem> item)
{
    DocumentModel& document = pieceTable.documentModel();
    BatchUpdateScope batch(document);
    document.history().execute(std::move(item));
    batch.commit();
}

} // namespace velmo::model
