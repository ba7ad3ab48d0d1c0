#pragma once

#include "core/positions.h"
#include "model/protection/range_permission.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmo::model {
class PieceTable;
}

namespace velmo::formats {

/// The range permission starts and ends of one story as a reader meets them, matched by id. The
/// permissions are made once the story is complete; an end without its start, or a start
/// without its end, is dropped.
class RangePermissionCollector {
public:
    /// Permissions one story takes at most; marks beyond are ignored.
    static constexpr size_t kMaxRangePermissions = 100'000;

    /// A start of permission `id`; a second start of one id is ignored.
    void start(std::string_view id, model::RangePermissionInfo info, DocumentLogPosition position);
    /// An end of permission `id`; it may come before the start when both stand at one place.
    void end(std::string_view id, DocumentLogPosition position);
    /// Creates the permissions whose start and end were both met, start not after end, by
    /// position; an end past the story's last mark is taken back to it.
    void createRangePermissions(model::PieceTable& pieceTable) const;

private:
    struct Marks {
        model::RangePermissionInfo info;
        std::optional<DocumentLogPosition> start;
        std::optional<DocumentLogPosition> end;
    };
    [[nodiscard]] Marks* marksOf(std::string_view id);

    std::unordered_map<std::string, size_t> ids_; // id -> index in marks_
    std::vector<Marks> marks_;                    // in order of appearance
};

} // namespace velmo::formats
