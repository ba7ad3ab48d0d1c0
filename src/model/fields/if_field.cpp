/*
 * Evaluates a conditional field. The first and third instruction arguments are compared with the
 * operator in the second, and the text of the fourth or fifth argument is copied into a fresh
 * result document. Operands that both parse as numbers in the field's culture are compared
 * numerically; any other pair is compared as text. typeResultOptions decides whether the field
 * code's formatting may be applied to that result.
 */
#include "model/fields/if_field.h"

#include "core/culture.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/document_model.h"
#include "model/fields/field_result_model.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::model {

namespace {

/// Whether a comparison that came out as `order` (negative, zero, positive) satisfies `op`.
bool satisfies(std::u16string_view op, int order) noexcept
{
    if (op == u"=")
        return order == 0;
    if (op == u"<>")
        return order != 0;
    if (op == u">=")
        return order >= 0;
    if (op == u">")
        return order > 0;
    if (op == u"<")
        return order < 0;
    if (op == u"<=")
        return order <= 0;
    // Any other operator text, including an empty one, makes the condition false, so the false
    // branch is chosen.
    return false;
}

} // namespace

bool IfField::evaluateCondition(const core::Culture& culture) const
{
    const std::u16string left = instructions().argumentText(0);
    const std::u16string op = instructions().argumentText(1);
    const std::u16string right = instructions().argumentText(2);
    const std::optional<double> leftNumber = culture.parseNumber(left);
    const std::optional<double> rightNumber = culture.parseNumber(right);
    if (leftNumber && rightNumber) {
        const double difference = *leftNumber - *rightNumber;
        // The difference is reduced to its sign. For example, 3 and 10 give -7, so the order is -1
        // and "<" holds.
        return satisfies(op, difference < 0 ? -1 : (difference > 0 ? 1 : 0));
    }
    // A pattern is compared as it is written: wildcards are not expanded.
    const bool pattern = right.find_first_of(u"*?") != std::u16string::npos;
    // With a wildcard on the right, only = and <> apply, and they use plain equality. Other
    // operators fall through to ordinary ordering.
    if (pattern && (op == u"=" || op == u"<>"))
        return satisfies(op, left == right ? 0 : 1);
    // compare orders by char16_t code units, so case counts and "B" sorts before "a".
    const int order = left.compare(right);
    return satisfies(op, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

CalculatedFieldValue IfField::getCalculatedValue(const FieldCalculationContext& context)
{
    const DocumentModel& documentModel = context.documentModel();
    // The arguments are zero-based: index 3 is the true text and index 4 the false text.
    const int32_t chosen = evaluateCondition(fieldCulture(documentModel)) ? 3 : 4;
    const std::optional<DocumentLogInterval> text = instructions().argumentInterval(chosen);
    // A missing or empty branch gives an empty string result rather than a document.
    if (!text || text->length == 0)
        return CalculatedFieldValue(std::u16string());
    std::unique_ptr<DocumentModel> result = createFieldResultModel(documentModel);
    // The branch's text is copied to position 0 of the new result story and takes the
    // destination's formatting.
    DocumentModelCopyManager copier(context.pieceTable, result->mainPieceTable(), DocumentLogPosition(0),
                                    InsertOptions::MatchDestinationFormatting);
    copier.copyRange(text->start, text->length);
    return CalculatedFieldValue(std::move(result));
}

FieldResultOptions IfField::typeResultOptions() const noexcept
{
    // If any general format switch is a result-formatting keyword, nothing is flagged. Otherwise
    // the result is flagged DoNotApplyFieldCodeFormatting.
    const bool resultKeyword = std::any_of(generalFormats().begin(), generalFormats().end(),
                                           [](const std::u16string& keyword) { return isResultFormattingKeyword(keyword); });
    return resultKeyword ? FieldResultOptions::None : FieldResultOptions::DoNotApplyFieldCodeFormatting;
}

} // namespace velmo::model
