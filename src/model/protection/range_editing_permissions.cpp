#include "model/protection/range_editing_permissions.h"

#include "core/case_insensitive.h"
#include "model/document_model.h"
#include "model/protection/authentication_options.h"
#include "model/protection/range_permission_collection.h"
#include "model/sections/section.h"
#include "model/story/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/table.h"

#include <algorithm>
#include <utility>

namespace velmo::model {

namespace {

constexpr std::u16string_view kEveryoneGroup = u"Everyone";

bool equalsWhenSet(std::u16string_view userValue, std::u16string_view permissionValue)
{
    return !userValue.empty() && core::equalsIgnoreCase(userValue, permissionValue);
}

/// The paragraphs [start, end] touches, from the first one's start to past the last one's mark;
/// an end right at the start of a later paragraph does not reach into it.
std::pair<DocumentLogPosition, DocumentLogPosition> wholeParagraphs(const PieceTable& pieceTable, DocumentLogPosition start,
                                                                    DocumentLogPosition end)
{
    const ParagraphIndex first = pieceTable.findParagraphIndex(start);
    ParagraphIndex last = pieceTable.findParagraphIndex(end);
    if (last > first && pieceTable.paragraph(last).logPosition() == end)
        --last;
    return {pieceTable.paragraph(first).logPosition(), pieceTable.paragraph(last).endLogPosition() + 1};
}

} // namespace

bool isPermissionGranted(const RangePermission& permission, const AuthenticationOptions& user)
{
    return equalsWhenSet(user.userName, permission.userName()) || equalsWhenSet(user.eMail, permission.userName()) ||
           core::equalsIgnoreCase(permission.group(), kEveryoneGroup) || equalsWhenSet(user.group, permission.group());
}

bool canEditRange(const PieceTable& pieceTable, DocumentLogPosition start, DocumentLogPosition end)
{
    const DocumentModel& documentModel = pieceTable.documentModel();
    if (!documentModel.isDocumentProtectionEnabled())
        return true;
    end = std::min(end, pieceTable.documentEndLogPosition());
    const RangePermissionCollection& permissions = pieceTable.rangePermissions();
    for (int32_t index = 0; index < permissions.count(); ++index) {
        const RangePermission& permission = permissions[index];
        if (permission.start() <= start && end <= permission.end() &&
            isPermissionGranted(permission, documentModel.authenticationOptions()))
            return true;
    }
    return false;
}

bool canEditSelection(const DocumentModel& documentModel)
{
    const Selection& selection = documentModel.selection();
    if (&selection.pieceTable() != &documentModel.activePieceTable())
        return false;
    return canEditSelectedCharacters(documentModel);
}

bool canEditSelectedCharacters(const DocumentModel& documentModel)
{
    if (!documentModel.isDocumentProtectionEnabled())
        return true;
    const Selection& selection = documentModel.selection();
    return std::all_of(selection.items().begin(), selection.items().end(), [&selection](const SelectionItem& item) {
        return canEditRange(selection.pieceTable(), item.normalizedStart(), item.normalizedEnd());
    });
}

bool canEditSelectedParagraphs(const DocumentModel& documentModel)
{
    if (!documentModel.isDocumentProtectionEnabled())
        return true;
    const Selection& selection = documentModel.selection();
    const PieceTable& pieceTable = selection.pieceTable();
    return std::all_of(selection.items().begin(), selection.items().end(), [&pieceTable](const SelectionItem& item) {
        const auto [start, end] = wholeParagraphs(pieceTable, item.normalizedStart(), item.normalizedEnd());
        return canEditRange(pieceTable, start, end);
    });
}

bool canEditSelectedSections(const DocumentModel& documentModel)
{
    if (!documentModel.isDocumentProtectionEnabled())
        return true;
    const PieceTable& main = documentModel.mainPieceTable();
    const Selection& selection = documentModel.selection();
    if (&selection.pieceTable() != &main)
        return canEditRange(main, DocumentLogPosition(0), main.documentEndLogPosition());
    DocumentLogPosition selectionStart = selection.items().front().normalizedStart();
    DocumentLogPosition selectionEnd = selection.items().front().normalizedEnd();
    for (const SelectionItem& item : selection.items()) {
        selectionStart = std::min(selectionStart, item.normalizedStart());
        selectionEnd = std::max(selectionEnd, item.normalizedEnd());
    }
    const Section& first = documentModel.section(documentModel.findSectionIndex(selectionStart));
    const Section& last = documentModel.section(documentModel.findSectionIndex(selectionEnd));
    return canEditRange(main, main.paragraph(first.firstParagraphIndex()).logPosition(),
                        main.paragraph(last.lastParagraphIndex()).endLogPosition() + 1);
}

bool canEditTable(const Table& table)
{
    const PieceTable& pieceTable = table.pieceTable();
    return canEditRange(pieceTable, pieceTable.paragraph(table.startParagraphIndex()).logPosition(),
                        pieceTable.paragraph(table.endParagraphIndex()).endLogPosition());
}

} // namespace velmo::model
