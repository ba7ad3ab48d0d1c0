/*
 * Implements the hash, default and validation helpers of the section property structs. Each hash
 * passes every field to hashCombine: enums and bools as their integer values, numbers through
 * hashOf. So structs equal under their defaulted operator== always hash alike. The defaults start
 * from hundredths of a millimetre and convert them to model units. validatePaperKind fills a
 * zero-size page from its paper kind and then recomputes the kind from the resulting size.
 */
#include "model/sections/section_properties.h"

#include "core/hash_combine.h"
#include "model/sections/document_model_unit_converter.h"

#include <functional>
#include <initializer_list>

namespace velmo::model {

using core::hashCombine;
using core::hashOf;

size_t MarginsInfo::hash() const noexcept
{
    return hashCombine({hashOf(left), hashOf(right), hashOf(top), hashOf(bottom), hashOf(headerOffset), hashOf(footerOffset), hashOf(gutter),
                    static_cast<size_t>(gutterAlignment)});
}

MarginsInfo MarginsInfo::documentDefault() noexcept
{
    using C = DocumentModelUnitConverter;
    MarginsInfo margins;
    // 3000 hundredths of a millimetre is 30 mm. The gutter and its alignment keep their zero and
    // Left defaults.
    margins.left = C::hundredthsOfMillimeterToModelUnits(3000);
    margins.right = C::hundredthsOfMillimeterToModelUnits(1500);
    margins.top = C::hundredthsOfMillimeterToModelUnits(2000);
    margins.bottom = C::hundredthsOfMillimeterToModelUnits(2000);
    margins.headerOffset = C::hundredthsOfMillimeterToModelUnits(1250);
    margins.footerOffset = C::hundredthsOfMillimeterToModelUnits(1250);
    return margins;
}

size_t PageInfo::hash() const noexcept
{
    return hashCombine({hashOf(width), hashOf(height), static_cast<size_t>(landscape), static_cast<size_t>(paperKind)});
}

void PageInfo::validatePaperKind() noexcept
{
    // The paper's own dimensions are taken as portrait, so in landscape a missing width comes from
    // the paper height and a missing height from the paper width.
    const PaperSize paper = PaperSizeCalculator::calculatePaperSize(paperKind);
    if (width <= 0)
        width = landscape ? paper.height : paper.width;
    if (height <= 0)
        height = landscape ? paper.width : paper.height;
    // The kind is matched against the portrait size, so a landscape page's width and height are
    // swapped back first. A size within the 240 tolerance of a known paper takes that paper's
    // kind; otherwise the kind becomes Custom.
    const PaperSize portrait = landscape ? PaperSize{height, width} : PaperSize{width, height};
    paperKind = PaperSizeCalculator::calculatePaperKind(portrait, PaperKind::Custom, 240);
}

size_t GeneralSectionInfo::hash() const noexcept
{
    return hashCombine({static_cast<size_t>(startType), static_cast<size_t>(differentFirstPage), hashOf(firstPagePaperSource),
                    hashOf(otherPagePaperSource), static_cast<size_t>(onlyAllowEditingOfFormFields),
                    static_cast<size_t>(textDirection), static_cast<size_t>(verticalTextAlignment)});
}

size_t PageNumberingInfo::hash() const noexcept
{
    return hashCombine({static_cast<size_t>(numberingFormat), hashOf(firstPageNumber), static_cast<size_t>(continueNumbering),
                    static_cast<size_t>(chapterSeparator), hashOf(chapterHeaderStyle)});
}

size_t LineNumberingInfo::hash() const noexcept
{
    return hashCombine({hashOf(distance), hashOf(startingLineNumber), hashOf(step), static_cast<size_t>(numberingRestartType)});
}

size_t ColumnsInfo::hash() const noexcept
{
    // The scalar fields are hashed first, then each listed column's width and space is folded in
    // order. Swapping two unequal columns therefore changes the hash.
    size_t hash = hashCombine({hashOf(columnCount), static_cast<size_t>(equalWidthColumns), hashOf(space), static_cast<size_t>(drawVerticalSeparator)});
    for (const ColumnInfo& column : columns)
        hash = hashCombine({hash, hashOf(column.width), hashOf(column.space)});
    return hash;
}

ColumnsInfo ColumnsInfo::documentDefault() noexcept
{
    ColumnsInfo columns;
    // Only the space between columns differs from a default-constructed ColumnsInfo: 1250
    // hundredths of a millimetre, or 12.5 mm.
    columns.space = DocumentModelUnitConverter::hundredthsOfMillimeterToModelUnits(1250);
    return columns;
}

size_t FootNoteInfo::hash() const noexcept
{
    // customMark is a u16string, so it is hashed with std::hash rather than hashOf.
    return hashCombine({static_cast<size_t>(position), static_cast<size_t>(numberingFormat), static_cast<size_t>(numberingRestartType),
                    hashOf(startingNumber), std::hash<std::u16string>()(customMark)});
}

FootNoteInfo FootNoteInfo::endNoteDefault()
{
    FootNoteInfo info;
    // Only the position and the numbering format change. The restart type stays Continuous and
    // numbering still starts at 1.
    info.position = FootNotePosition::EndOfDocument;
    info.numberingFormat = NumberingFormat::LowerRoman;
    return info;
}

} // namespace velmo::model
