#include "layout/pages/document_formatter.h"

#include "core/culture.h"
#include "layout/fonts/font_measurer.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "layout/pages/page_stacker.h"
#include "model/document_model.h"
#include "model/fields/document_field_services.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>

namespace velmo::layout {
namespace {

/// Section starts that begin a new page (a column start does too, with one column per page).
[[nodiscard]] bool startsNewPage(model::SectionStartType type) noexcept { return type != model::SectionStartType::Continuous; }

} // namespace

DocumentFormatter::DocumentFormatter(const model::DocumentModel& document, IFontMeasurer& measurer, const IHyphenationService* hyphenation)
    : document_(document),
      pieceTable_(document.mainPieceTable()),
      measurer_(measurer),
      hyphenation_(hyphenation),
      converter_(model::DocumentModelUnitConverter::createConverterToLayoutUnits(model::DocumentLayoutUnit::Twip, 96)),
      characterFormatter_(std::make_unique<ParagraphCharacterFormatter>(pieceTable_, measurer_, *converter_))
{
}

DocumentFormatter::~DocumentFormatter() = default;

const ParagraphBoxCollection& DocumentFormatter::paragraphBoxes(ParagraphIndex paragraphIndex)
{
    if (const ParagraphBoxCollection* cached = boxCache_.find(paragraphIndex))
        return *cached;
    return boxCache_.store(characterFormatter_->format(paragraphIndex));
}

int32_t DocumentFormatter::cellColumnRight(ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight) const
{
    const model::TableCell* cell = pieceTable_.tableCellsManager().cell(paragraphIndex);
    if (!cell)
        return columnRight;
    const model::WidthUnitInfo& width = cell->properties().preferredWidth;
    int32_t cellWidth = 0;
    if (width.type == model::WidthUnitType::ModelUnits)
        cellWidth = converter_->toLayoutUnits(width.value);
    else if (width.type == model::WidthUnitType::FiftiethsOfPercent)
        cellWidth = static_cast<int32_t>(int64_t{columnRight - columnLeft} * width.value / 5000);
    if (cellWidth <= 0)
        cellWidth = (columnRight - columnLeft) / std::max(1, cell->row().cellCount());
    return columnLeft + std::max(1, cellWidth);
}

ParagraphLayoutSettings DocumentFormatter::paragraphSettings(ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight) const
{
    const model::Paragraph& paragraph = pieceTable_.paragraph(paragraphIndex);
    ParagraphLayoutSettings settings;
    settings.formatting = pieceTable_.mergedParagraphFormatting(paragraph);
    settings.tabs = pieceTable_.mergedTabs(paragraph);
    settings.inTableCell = pieceTable_.tableCellsManager().isInCell(paragraphIndex);
    settings.columnLeft = columnLeft;
    settings.columnRight = settings.inTableCell ? cellColumnRight(paragraphIndex, columnLeft, columnRight) : columnRight;
    settings.defaultTabWidth = document_.documentInfo().defaultTabWidth;
    settings.hyphenate = document_.documentInfo().hyphenateDocument && !settings.formatting.suppressHyphenation();

    // Contextual spacing: none between paragraphs of the same style.
    const model::ParagraphFormattingInfo& formatting = settings.formatting;
    const auto sameStyleAs = [&](int32_t neighbour) {
        return neighbour >= 0 && neighbour < pieceTable_.paragraphCount()
            && pieceTable_.paragraph(ParagraphIndex(neighbour)).paragraphStyleIndex() == paragraph.paragraphStyleIndex();
    };
    const bool contextual = formatting.contextualSpacing();
    settings.spacingBefore = contextual && sameStyleAs(paragraphIndex.value() - 1) ? 0 : converter_->toLayoutUnits(formatting.spacingBefore());
    settings.spacingAfter = contextual && sameStyleAs(paragraphIndex.value() + 1) ? 0 : converter_->toLayoutUnits(formatting.spacingAfter());
    return settings;
}

DocumentLayout DocumentFormatter::format()
{
    DocumentLayout layout;
    layout.unitsPerInch = measurer_.unitsPerInch();
    const model::Section& firstSection = document_.section(SectionIndex(0));
    const model::PageInfo& pageInfo = firstSection.page();
    const model::MarginsInfo& margins = firstSection.margins();
    const model::Rectangle page{0, 0, converter_->toLayoutUnits(pageInfo.width), converter_->toLayoutUnits(pageInfo.height)};
    const int32_t gutter = margins.gutterAlignment == model::SectionGutterAlignment::Left ? margins.gutter : 0;
    model::Rectangle client;
    client.x = converter_->toLayoutUnits(margins.left + gutter);
    client.y = converter_->toLayoutUnits(std::abs(margins.top));
    client.width = std::max(1, page.width - client.x - converter_->toLayoutUnits(margins.right));
    client.height = std::max(1, page.height - client.y - converter_->toLayoutUnits(std::abs(margins.bottom)));

    PageStacker stacker(layout, page, client, SectionIndex(0));
    RowsController rows(stacker, measurer_, *converter_);
    const core::Culture& culture = model::fieldCulture(document_);
    rows.setNumberSeparators(std::u16string(culture.decimalSeparator()), std::u16string(culture.groupSeparator()));
    const model::LineNumberingInfo& lineNumbering = firstSection.lineNumbering();
    rows.setLineNumbering(lineNumbering.startingLineNumber, lineNumbering.step);
    ParagraphBoxFormatter formatter(rows, measurer_, hyphenation_);
    boxCache_.reserve(static_cast<size_t>(pieceTable_.paragraphCount()));

    int32_t nextSection = 1;
    for (ParagraphIndex index(0); index.value() < pieceTable_.paragraphCount(); ++index) {
        if (nextSection < document_.sectionCount() && document_.section(SectionIndex(nextSection)).firstParagraphIndex() == index) {
            if (startsNewPage(document_.section(SectionIndex(nextSection)).generalSettings().startType) && stacker.rowCount() > 0)
                rows.startNextPage();
            ++nextSection;
        }
        const ParagraphLayoutSettings settings = paragraphSettings(index, client.x, client.x + client.width);
        if (settings.formatting.pageBreakBefore() && !settings.inTableCell && stacker.rowCount() > 0)
            rows.startNextPage();
        formatter.beginParagraph(paragraphBoxes(index), settings);
        while (formatter.formatNextRow() != FormattingProcess::Finish) {
        }
    }
    if (finalPass_) {
        for (Page& placed : layout.pages)
            finalPass_(placed);
    }
    return layout;
}

} // namespace velmo::layout
