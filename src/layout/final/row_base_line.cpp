#include "layout/final/row_base_line.h"

#include "layout/spacing/line_spacing_calculator.h"

#include <algorithm>
#include <array>

namespace velmo::layout {
namespace {

/// The tallest base ascent-and-free and base descent of one group of boxes.
struct GroupMaxima {
    int32_t ascentAndFree = 0;
    int32_t descent = 0;
};

/// The groups in the order the baseline looks at them: text and objects first, then the marks
/// that end a line (an empty line stands on its mark), then white space.
enum class BoxGroup : uint8_t { NotWhiteSpace, LineEnding, WhiteSpace };

[[nodiscard]] BoxGroup groupOf(BoxKind kind) noexcept
{
    if (isLineEndingBox(kind))
        return BoxGroup::LineEnding;
    // An anchor takes no room on the line: it counts as white space.
    if (isWhiteSpaceBox(kind) || kind == BoxKind::FloatingObjectAnchor)
        return BoxGroup::WhiteSpace;
    return BoxGroup::NotWhiteSpace;
}

class BaseLineParameters {
public:
    void add(BoxKind kind, const BoxFacts& facts) noexcept
    {
        GroupMaxima& group = groups_[static_cast<size_t>(groupOf(kind))];
        group.ascentAndFree = std::max(group.ascentAndFree, facts.baseAscentAndFree);
        group.descent = std::max(group.descent, facts.baseDescent);
        if (kind == BoxKind::InlinePicture || kind == BoxKind::InlineCustomObject)
            maxPictureHeight_ = std::max(maxPictureHeight_, facts.ascentAndFree);
    }
    /// The first group, in order, that has a positive ascent; empty maxima when none has.
    [[nodiscard]] GroupMaxima deciding() const noexcept
    {
        for (const GroupMaxima& group : groups_) {
            if (group.ascentAndFree > 0)
                return group;
        }
        return {};
    }
    [[nodiscard]] int32_t maxPictureHeight() const noexcept { return maxPictureHeight_; }

private:
    std::array<GroupMaxima, 3> groups_{};
    int32_t maxPictureHeight_ = 0;
};

/// The row's height without its paragraph spacing: the spacing after of a paragraph's last row
/// and the spacing before the row carries.
[[nodiscard]] int32_t contentHeight(const Row& row) noexcept
{
    const int32_t height = row.has(RowProcessingFlag::LastParagraphRow) ? row.lastParagraphRowOriginalHeight : row.bounds.height;
    return height - row.spaceBefore;
}

[[nodiscard]] int32_t baseLineOffset(const Row& row, const BaseLineParameters& parameters,
                                     const LineSpacingCalculatorBase& lineSpacing) noexcept
{
    const GroupMaxima maxima = parameters.deciding();
    switch (lineSpacing.type()) {
    case model::ParagraphLineSpacing::AtLeast:
        // Extra height goes above the text: the text stands at the bottom of the row.
        return std::max(parameters.maxPictureHeight(), contentHeight(row) - maxima.descent);
    case model::ParagraphLineSpacing::Exactly: return lineSpacing.fixedBaseLineOffset();
    case model::ParagraphLineSpacing::Multiple:
        if (static_cast<const MultipleSpacingCalculator&>(lineSpacing).multiplier() < 1.0f)
            return maxima.ascentAndFree - std::max(0, maxima.descent + maxima.ascentAndFree - contentHeight(row));
        return maxima.ascentAndFree;
    case model::ParagraphLineSpacing::Single:
    case model::ParagraphLineSpacing::Sesquialteral:
    case model::ParagraphLineSpacing::Double: return maxima.ascentAndFree;
    }
    return maxima.ascentAndFree;
}

void standOnBaseLine(Box& box, const BoxFacts& facts, int32_t baseLine) noexcept
{
    box.bounds.y = baseLine - facts.ascentAndFree + facts.scriptOffset;
}

} // namespace

void formatRowBaseLine(Row& row, std::span<const BoxFacts> facts, const BoxFacts* numberingFacts,
                       const LineSpacingCalculatorBase& lineSpacing)
{
    BaseLineParameters parameters;
    for (size_t index = 0; index < row.boxes.size(); ++index)
        parameters.add(row.boxes[index].kind, facts[index]);
    if (row.numberingListBox && numberingFacts)
        parameters.add(row.numberingListBox->kind, *numberingFacts);

    row.baseLineOffset = baseLineOffset(row, parameters, lineSpacing) + row.spaceBefore;
    const int32_t baseLine = row.bounds.y + row.baseLineOffset;
    for (size_t index = 0; index < row.boxes.size(); ++index)
        standOnBaseLine(row.boxes[index], facts[index], baseLine);
    if (row.numberingListBox && numberingFacts)
        standOnBaseLine(*row.numberingListBox, *numberingFacts, baseLine);
}

} // namespace velmo::layout
