// Range permission starts and ends in the parts that hold text.
#include "formats/docx/open_xml_exporter.h"

#include "core/case_insensitive.h"
#include "formats/docx/open_xml_permission_groups.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"

#include <optional>
#include <string_view>

namespace velmo::formats {

namespace {

/// The file's value of a group the model names; none for a group the format cannot name.
std::optional<std::string_view> groupValue(std::u16string_view group)
{
    for (const OpenXmlPermissionGroup& candidate : kOpenXmlPermissionGroups) {
        if (core::equalsIgnoreCase(group, candidate.modelName))
            return candidate.fileValue;
    }
    return std::nullopt;
}

} // namespace

int32_t OpenXmlExporter::rangePermissionId(const model::PieceTable& pieceTable, int32_t permissionIndex)
{
    const auto [base, added] = rangePermissionIdBases_.try_emplace(&pieceTable, nextRangePermissionIdBase_);
    if (added)
        nextRangePermissionIdBase_ += pieceTable.rangePermissions().count();
    return base->second + permissionIndex;
}

void OpenXmlExporter::exportRangePermissionStart(const model::PieceTable& pieceTable, int32_t permissionIndex)
{
    const model::RangePermission& permission = pieceTable.rangePermissions()[permissionIndex];
    writer_->startElement("w:permStart");
    writer_->attribute("w:id", rangePermissionId(pieceTable, permissionIndex));
    if (!permission.userName().empty())
        writer_->attribute("w:ed", std::u16string_view(permission.userName()));
    // The format names only its own groups; "none" is written for no group only when no user is
    // named either, so that the mark still says whom it is for.
    const std::optional<std::string_view> group = groupValue(permission.group());
    if (group && (!permission.group().empty() || permission.userName().empty()))
        writer_->attribute("w:edGrp", *group);
    writer_->endElement();
}

void OpenXmlExporter::exportRangePermissionEnd(const model::PieceTable& pieceTable, int32_t permissionIndex)
{
    writer_->startElement("w:permEnd");
    writer_->attribute("w:id", rangePermissionId(pieceTable, permissionIndex));
    writer_->endElement();
}

} // namespace velmo::formats
