#include "formats/range_permission_collector.h"

#include "model/story/piece_table.h"

#include <algorithm>
#include <utility>

namespace velmo::formats {

RangePermissionCollector::Marks* RangePermissionCollector::marksOf(std::string_view id)
{
    const auto found = ids_.find(std::string(id));
    if (found != ids_.end())
        return &marks_[found->second];
    if (marks_.size() >= kMaxRangePermissions)
        return nullptr;
    ids_.emplace(std::string(id), marks_.size());
    return &marks_.emplace_back();
}

void RangePermissionCollector::start(std::string_view id, model::RangePermissionInfo info, DocumentLogPosition position)
{
    Marks* marks = marksOf(id);
    if (!marks || marks->start)
        return;
    marks->start = position;
    marks->info = std::move(info);
}

void RangePermissionCollector::end(std::string_view id, DocumentLogPosition position)
{
    Marks* marks = marksOf(id);
    if (marks && !marks->end)
        marks->end = position;
}

void RangePermissionCollector::createRangePermissions(model::PieceTable& pieceTable) const
{
    std::vector<const Marks*> valid;
    for (const Marks& marks : marks_) {
        if (marks.start && marks.end && *marks.start <= *marks.end)
            valid.push_back(&marks);
    }
    // In position order, each permission goes to the end of the story's list.
    std::stable_sort(valid.begin(), valid.end(), [](const Marks* a, const Marks* b) {
        return *a->start < *b->start || (*a->start == *b->start && *a->end < *b->end);
    });
    for (const Marks* marks : valid)
        pieceTable.createRangePermission(*marks->start, *marks->end - *marks->start, marks->info);
}

} // namespace velmo::formats
