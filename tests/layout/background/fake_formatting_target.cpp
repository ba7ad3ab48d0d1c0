#include "fake_formatting_target.h"

#include <algorithm>

namespace velmo::layout {

DocumentLogPosition FakeStory::insert(int32_t position, const std::string& inserted)
{
    position = std::clamp(position, 0, size() - 1);
    text.insert(static_cast<size_t>(position), inserted);
    return DocumentLogPosition(position);
}

DocumentLogPosition FakeStory::erase(int32_t position, int32_t length)
{
    position = std::clamp(position, 0, size() - 1);
    length = std::clamp(length, 0, size() - 1 - position);
    text.erase(static_cast<size_t>(position), static_cast<size_t>(length));
    return DocumentLogPosition(position);
}

FakeFormattingTarget::FakeFormattingTarget(const FakeStory& story, int32_t rowWidth, int32_t rowsPerPage)
    : story_(story), rowWidth_(rowWidth), rowsPerPage_(rowsPerPage)
{
}

bool FakeFormattingTarget::formatNextRow()
{
    ++stepCount_;
    if (stepHook_)
        stepHook_();
    const auto paragraphEnd = [this] { return paragraphStart_ + static_cast<int32_t>(paragraphText_.size()); };
    if (offset_ >= static_cast<int32_t>(paragraphText_.size())) {
        // Begin the next paragraph; the text before it is as it was, or a reset would have come.
        const int32_t start = paragraphEnd();
        if (start >= story_.size())
            return false;
        const size_t mark = story_.text.find('\r', static_cast<size_t>(start));
        paragraphStart_ = start;
        paragraphText_ = story_.text.substr(static_cast<size_t>(start), mark - static_cast<size_t>(start) + 1);
        offset_ = 0;
    }
    const int32_t length = std::min(rowWidth_, static_cast<int32_t>(paragraphText_.size()) - offset_);
    rows_.push_back({paragraphStart_ + offset_, paragraphText_.substr(static_cast<size_t>(offset_), static_cast<size_t>(length))});
    offset_ += length;
    position_ = DocumentLogPosition(paragraphStart_ + offset_);
    return offset_ < static_cast<int32_t>(paragraphText_.size()) || paragraphEnd() < story_.size();
}

DocumentLogPosition FakeFormattingTarget::resetFrom(DocumentLogPosition changeStart)
{
    const int32_t change = std::clamp(changeStart.value(), 0, story_.size() - 1);
    const size_t previousMark = change == 0 ? std::string::npos : story_.text.rfind('\r', static_cast<size_t>(change - 1));
    const int32_t start = previousMark == std::string::npos ? 0 : static_cast<int32_t>(previousMark) + 1;
    std::erase_if(rows_, [start](const FakeRow& row) { return row.start >= start; });
    return DocumentLogPosition(start);
}

void FakeFormattingTarget::restartFrom(DocumentLogPosition paragraphStart)
{
    paragraphStart_ = paragraphStart.value();
    paragraphText_.clear();
    offset_ = 0;
    position_ = paragraphStart.value() == 0 ? DocumentLogPosition(-1) : paragraphStart;
}

void FakeFormattingTarget::resetAll()
{
    rows_.clear();
    restartFrom(DocumentLogPosition(0));
}

PrimaryLayoutProgress FakeFormattingTarget::progress() const
{
    const auto rowCount = static_cast<int32_t>(rows_.size());
    const int32_t pageCount = (rowCount + rowsPerPage_ - 1) / rowsPerPage_;
    // A page is complete once the next one is begun.
    return {position_, pageCount, std::max(0, pageCount - 1), !paragraphText_.empty() && paragraphText_.front() == '|'};
}

std::vector<FakeRow> FakeFormattingTarget::formatAll(const FakeStory& story, int32_t rowWidth, int32_t rowsPerPage)
{
    FakeFormattingTarget target(story, rowWidth, rowsPerPage);
    while (target.formatNextRow()) {
    }
    return target.rows_;
}

} // namespace velmo::layout
