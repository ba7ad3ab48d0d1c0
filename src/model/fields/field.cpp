/*
 * A field stores three run indices in its story: code start, code end and result end. Positions
 * and lengths are derived from the piece table's runs on each call. It can hold one prepared
 * calculated-field object, which is handed over exactly once. The collection calls onRunInserted
 * and onRunRemoved so the marks follow edits to the run list.
 */
#include "model/fields/field.h"

#include "model/fields/calculated_field_base.h"
#include "model/story/piece_table.h"

namespace velmo::model {

Field::Field(PieceTable& pieceTable) noexcept : pieceTable_(&pieceTable) {}

Field::~Field() = default;

void Field::setMarks(RunIndex codeStart, RunIndex codeEnd, RunIndex resultEnd) noexcept
{
    codeStart_ = codeStart;
    codeEnd_ = codeEnd;
    resultEnd_ = resultEnd;
}

// Only runs strictly between the code-end and result-end marks count, so neither mark is included.
// With codeEnd 4 and resultEnd 7, the lengths of runs 5 and 6 are summed, and adjacent marks give
// 0.
int32_t Field::resultLength() const
{
    int32_t length = 0;
    for (RunIndex runIndex = codeEnd_ + 1; runIndex < resultEnd_; ++runIndex)
        length += pieceTable_->run(runIndex).length();
    return length;
}

DocumentLogPosition Field::startLogPosition() const
{
    return pieceTable_->runLogPosition(codeStart_);
}

DocumentLogPosition Field::resultStartLogPosition() const
{
    // The result begins one log position past the start of the code-end run.
    return pieceTable_->runLogPosition(codeEnd_) + 1;
}

DocumentLogPosition Field::resultEndLogPosition() const
{
    return pieceTable_->runLogPosition(resultEnd_);
}

int32_t Field::totalLength() const
{
    // The +1 counts the result-end position itself. A field starting at 10 whose result-end run
    // starts at 20 spans 11 positions.
    return resultEndLogPosition() - startLogPosition() + 1;
}

void Field::setPreparedCalculatedField(std::unique_ptr<CalculatedFieldBase> prepared) noexcept
{
    prepared_ = std::move(prepared);
}

std::unique_ptr<CalculatedFieldBase> Field::takePreparedCalculatedField() noexcept
{
    // Moving out leaves prepared_ empty, so a second call returns null.
    return std::move(prepared_);
}

void Field::onRunInserted(RunIndex runIndex) noexcept
{
    // A mark at or after the inserted run moves up one. For an insertion at run 5, marks 3/5/8
    // become 3/6/9.
    for (RunIndex* mark : {&codeStart_, &codeEnd_, &resultEnd_}) {
        if (*mark >= runIndex)
            ++*mark;
    }
}

void Field::onRunRemoved(RunIndex runIndex) noexcept
{
    // Only marks strictly after the removed run move down. A mark on the removed run itself is
    // left alone, because the collection handles that case before calling this.
    for (RunIndex* mark : {&codeStart_, &codeEnd_, &resultEnd_}) {
        if (*mark > runIndex)
            --*mark;
    }
}

} // namespace velmo::model
