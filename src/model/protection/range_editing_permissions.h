#pragma once

#include "core/positions.h"

namespace velmo::model {

class DocumentModel;
class PieceTable;
class RangePermission;
class Table;
struct AuthenticationOptions;

// What protection lets the current user edit. Commands ask these for their enabled state: each
// answers true while protection is not in force.

/// Whether the permission names the user (by user name or e-mail address), the user's group,
/// or the group "Everyone"; letter case does not matter.
[[nodiscard]] bool isPermissionGranted(const RangePermission& permission, const AuthenticationOptions& user);

/// Whether [start, end] of the story (the end taken back to the story's last mark) lies wholly
/// in one range permission granted to the current user.
[[nodiscard]] bool canEditRange(const PieceTable& pieceTable, DocumentLogPosition start, DocumentLogPosition end);

/// Whether every item of the selection may be edited; false when the selection lies in another
/// story than the active one.
[[nodiscard]] bool canEditSelection(const DocumentModel& documentModel);

/// For commands that change the selected characters: every selection item may be edited.
[[nodiscard]] bool canEditSelectedCharacters(const DocumentModel& documentModel);

/// For commands that change the selected paragraphs: every selection item, widened to whole
/// paragraphs with their marks (the story's last mark aside), may be edited.
[[nodiscard]] bool canEditSelectedParagraphs(const DocumentModel& documentModel);

/// For commands that change the selected sections: the main-story range from the first selected
/// section's start to the last one's end may be edited. From another story, the whole main
/// story must be editable, as which sections a change there reaches is not known here.
[[nodiscard]] bool canEditSelectedSections(const DocumentModel& documentModel);

/// For commands that change a table: its text from the first cell's start to the last cell's
/// end may be edited.
[[nodiscard]] bool canEditTable(const Table& table);

} // namespace velmo::model
