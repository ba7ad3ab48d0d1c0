#pragma once

#include "core/positions.h"
#include "model/protection/range_permission.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmo::formats {

/// The starts and ends of one story's intervals (bookmarks, range permissions) as a reader meets
/// them, matched by id, each start carrying what the interval holds. The intervals are made once
/// the story is complete: an end without its start, or a start without its end, is dropped.
template <typename Value>
class IntervalMarkCollector {
public:
    /// Intervals one story takes at most; marks beyond are ignored.
    static constexpr size_t kMaxIntervals = 100'000;

    /// A start of interval `id`; a second start of one id is ignored.
    void start(std::string_view id, Value value, DocumentLogPosition position)
    {
        Marks* marks = marksOf(id);
        if (!marks || marks->start)
            return;
        marks->start = position;
        marks->value = std::move(value);
    }

    /// An end of interval `id`; it may come before the start when both stand at one place.
    void end(std::string_view id, DocumentLogPosition position)
    {
        Marks* marks = marksOf(id);
        if (marks && !marks->end)
            marks->end = position;
    }

    /// Calls `create(start, length, value)` for each interval whose start and end were both met,
    /// start not after end, in position order (a story's list takes each at its end).
    template <typename Create>
    void forEachInterval(Create create) const
    {
        std::vector<const Marks*> valid;
        for (const Marks& marks : marks_) {
            if (marks.start && marks.end && *marks.start <= *marks.end)
                valid.push_back(&marks);
        }
        std::stable_sort(valid.begin(), valid.end(), [](const Marks* a, const Marks* b) {
            return *a->start < *b->start || (*a->start == *b->start && *a->end < *b->end);
        });
        for (const Marks* marks : valid)
            create(*marks->start, *marks->end - *marks->start, marks->value);
    }

private:
    struct Marks {
        Value value;
        std::optional<DocumentLogPosition> start;
        std::optional<DocumentLogPosition> end;
    };

    [[nodiscard]] Marks* marksOf(std::string_view id)
    {
        const auto found = ids_.find(std::string(id));
        if (found != ids_.end())
            return &marks_[found->second];
        if (marks_.size() >= kMaxIntervals)
            return nullptr;
        ids_.emplace(std::string(id), marks_.size());
        return &marks_.emplace_back();
    }

    std::unordered_map<std::string, size_t> ids_; // id -> index in marks_
    std::vector<Marks> marks_;                    // in order of appearance
};

/// Bookmark marks, each start with the bookmark's name.
using BookmarkCollector = IntervalMarkCollector<std::u16string>;
/// Range permission marks, each start with who may edit.
using RangePermissionCollector = IntervalMarkCollector<model::RangePermissionInfo>;

} // namespace velmo::formats
