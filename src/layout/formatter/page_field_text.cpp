#include "layout/formatter/page_field_text.h"

#include "model/document_model.h"
#include "model/fields/document_field_services.h"
#include "model/fields/field_format_error.h"
#include "model/fields/layout_dependent_field_formatting.h"
#include "model/numbering/ordinal_based_number_converter.h"
#include "model/sections/section.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

#include <algorithm>

namespace velmo::layout {
namespace {

[[nodiscard]] const model::LayoutDependentFieldFormatting* fieldFormattingOf(const model::PieceTable& pieceTable, RunIndex run)
{
    const auto* dependent = dynamic_cast<const model::LayoutDependentTextRun*>(&pieceTable.run(run));
    return dependent == nullptr ? nullptr : dependent->fieldFormatting().get();
}

[[nodiscard]] std::u16string digits(int32_t value)
{
    return model::OrdinalBasedNumberConverter::createConverter(model::NumberingFormat::Decimal).convertNumber(value);
}

} // namespace

std::u16string pageNumberText(const model::DocumentModel& document, int32_t ordinal, SectionIndex section)
{
    const SectionIndex clamped = std::clamp(section, SectionIndex(0), SectionIndex(std::max(0, document.sectionCount() - 1)));
    const model::NumberingFormat format = document.section(clamped).pageNumbering().numberingFormat;
    std::u16string text = model::OrdinalBasedNumberConverter::createConverter(format).convertNumber(ordinal);
    if (text.empty() && format != model::NumberingFormat::None)
        text = digits(ordinal);
    return text;
}

bool isPageField(const model::PieceTable& pieceTable, RunIndex run) { return fieldFormattingOf(pieceTable, run) != nullptr; }

std::u16string pageFieldText(const model::PieceTable& pieceTable, RunIndex run, const PageNumbers& numbers)
{
    const model::LayoutDependentFieldFormatting* formatting = fieldFormattingOf(pieceTable, run);
    if (formatting == nullptr)
        return {};
    const model::DocumentModel& document = pieceTable.documentModel();
    const bool count = formatting->recalculatesOnSecondaryFormatting();
    const int32_t value = count ? numbers.pageCount : numbers.ordinal;
    std::u16string numberText = count ? digits(value) : pageNumberText(document, value, numbers.section);
    // A page numbering without a format still shows PAGE in digits.
    if (numberText.empty())
        numberText = digits(value);
    try {
        return formatting->format(value, numberText, model::fieldCulture(document));
    } catch (const model::FieldFormatError&) {
        return numberText;
    }
}

} // namespace velmo::layout
