/*
 * Provides undoable steps that add or remove a field record over mark runs already in the story.
 * Each step moves ownership of one Field object between itself and the collection, so pointers to
 * that field survive undo and redo. Every step reports its code-start-to-result-end range as a
 * Fields change. removeFieldsLosingMarks records removal steps for the fields whose marks lie in a
 * run range.
 */
#include "model/fields/field_history_items.h"

#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/history/document_history.h"
#include "model/hyperlinks/hyperlink_info_history_items.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

#include <algorithm>

namespace velmo::model {

namespace {

void reportFieldsChanged(PieceTable& pieceTable, const FieldMarks& marks)
{
    pieceTable.documentModel().applyChanges(pieceTable, DocumentModelChangeType::Fields, marks.codeStart, marks.resultEnd);
}

} // namespace

AddFieldHistoryItem::~AddFieldHistoryItem() = default;

void AddFieldHistoryItem::redoCore()
{
    std::unique_ptr<Field> field = std::move(undoneField_);
    // The first redo builds the field from the stored marks. Later redos reinsert the object kept
    // by undo.
    if (!field) {
        field = std::make_unique<Field>(pieceTable_);
        field->setMarks(marks_.codeStart, marks_.codeEnd, marks_.resultEnd);
    }
    field_ = field.get();
    pieceTable_.fields().insertCore(std::move(field));
    reportFieldsChanged(pieceTable_, marks_);
}

void AddFieldHistoryItem::undoCore()
{
    // Ownership passes back here, and field_ stays valid for the next redo.
    undoneField_ = pieceTable_.fields().removeCore(*field_);
    reportFieldsChanged(pieceTable_, marks_);
}

RemoveFieldHistoryItem::~RemoveFieldHistoryItem() = default;

void RemoveFieldHistoryItem::redoCore()
{
    // The marks are read before removal so that the change report covers the field's runs. field_
    // stays valid because removed_ now owns it.
    const FieldMarks marks{field_->firstRunIndex(), field_->code().end, field_->lastRunIndex()};
    removed_ = pieceTable_.fields().removeCore(*field_);
    reportFieldsChanged(pieceTable_, marks);
}

void RemoveFieldHistoryItem::undoCore()
{
    const FieldMarks marks{field_->firstRunIndex(), field_->code().end, field_->lastRunIndex()};
    pieceTable_.fields().insertCore(std::move(removed_));
    reportFieldsChanged(pieceTable_, marks);
}

void removeFieldsLosingMarks(PieceTable& pieceTable, RunIndex first, RunIndex last)
{
    const FieldCollection& fields = pieceTable.fields();
    if (fields.isEmpty())
        return;
    std::vector<Field*> losing;
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        if (!pieceTable.run(runIndex).isFieldRun())
            continue;
        // The innermost field holding the run may merely contain it. Climbing through parents
        // finds the field whose mark the run actually is.
        Field* field = fields.findFieldByRunIndex(runIndex);
        while (field && !field->isMark(runIndex))
            field = field->parent();
        // A field with several marks in the range is recorded only once.
        if (field && std::find(losing.begin(), losing.end(), field) == losing.end())
            losing.push_back(field);
    }
    DocumentHistory& history = pieceTable.documentModel().history();
    for (Field* field : losing) {
        // The hyperlink record goes first, so that undo brings the field back before its record.
        if (pieceTable.isHyperlinkField(field->index()))
            history.execute(std::make_unique<DeleteHyperlinkInfoHistoryItem>(pieceTable, field->index()));
        history.execute(std::make_unique<RemoveFieldHistoryItem>(pieceTable, *field));
    }
}

} // namespace velmo::model
