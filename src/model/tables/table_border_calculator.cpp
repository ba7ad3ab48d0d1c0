#include "model/tables/table_border_calculator.h"

#include "model/tables/table.h"
#include "model/tables/table_style_resolution.h"

#include <array>
#include <climits>
#include <iterator>
#include <span>

namespace velmo::model {

namespace {

/// The cumulative positions of a compound line style and the unit they are counted in.
struct Compound {
    std::span<const int32_t> positions;
    int32_t unit;
};

constexpr int32_t kSingle[] = {0, 1};
constexpr int32_t kDouble[] = {0, 1, 2, 3};
constexpr int32_t kTriple[] = {0, 1, 2, 3, 4, 5};
constexpr int32_t kThinThickSmallGap[] = {0, 1, 2, 10};
constexpr int32_t kThickThinSmallGap[] = {0, 8, 9, 10};
constexpr int32_t kThinThickThinSmallGap[] = {0, 1, 2, 10, 11, 12};
constexpr int32_t kThinThickMediumGap[] = {0, 1, 2, 4};
constexpr int32_t kThickThinMediumGap[] = {0, 2, 3, 4};
constexpr int32_t kThinThickThinMediumGap[] = {0, 1, 2, 4, 5, 6};
constexpr int32_t kThinThickLargeGap[] = {0, 1, 9, 11};
constexpr int32_t kThickThinLargeGap[] = {0, 2, 10, 11};
constexpr int32_t kThinThickThinLargeGap[] = {0, 1, 9, 11, 19, 20};
constexpr int32_t kDoubleWave[] = {0, 1, 1, 2};
constexpr int32_t kThreeD[] = {0, 1, 1, 5, 6};

/// The compound of each line style, by BorderLineStyle up to Inset; the art borders after it
/// (and Disabled) have none of their own. A table rather than a switch: the art borders are some
/// 160 members that would all be listed only to say "none".
constexpr Compound kCompounds[] = {
    {{}, 1},                       // Nil
    {{}, 1},                       // None
    {kSingle, 1},                  // Single
    {kSingle, 1},                  // Thick
    {kDouble, 1},                  // Double
    {kSingle, 1},                  // Dotted
    {kSingle, 1},                  // Dashed
    {kSingle, 1},                  // DotDash
    {kSingle, 1},                  // DotDotDash
    {kTriple, 1},                  // Triple
    {kThinThickSmallGap, 8},       // ThinThickSmallGap
    {kThickThinSmallGap, 8},       // ThickThinSmallGap
    {kThinThickThinSmallGap, 8},   // ThinThickThinSmallGap
    {kThinThickMediumGap, 2},      // ThinThickMediumGap
    {kThickThinMediumGap, 2},      // ThickThinMediumGap
    {kThinThickThinMediumGap, 2},  // ThinThickThinMediumGap
    {kThinThickLargeGap, 8},       // ThinThickLargeGap
    {kThickThinLargeGap, 8},       // ThickThinLargeGap
    {kThinThickThinLargeGap, 8},   // ThinThickThinLargeGap
    {kSingle, 1},                  // Wave
    {kDoubleWave, 1},              // DoubleWave
    {kSingle, 1},                  // DashSmallGap
    {kSingle, 1},                  // DashDotStroked
    {kThreeD, 4},                  // ThreeDEmboss
    {kThreeD, 4},                  // ThreeDEngrave
    {kSingle, 1},                  // Outset
    {kSingle, 1},                  // Inset
};
static_assert(std::size(kCompounds) == static_cast<size_t>(BorderLineStyle::Inset) + 1, "one row per line style");

Compound compoundOf(BorderLineStyle style) noexcept
{
    const auto index = static_cast<size_t>(style);
    return index < std::size(kCompounds) ? kCompounds[index] : Compound{{}, 1};
}

bool isMissing(const BorderInfo& border) noexcept
{
    return border.style == BorderLineStyle::Nil || border.style == BorderLineStyle::None;
}

/// Brightness keys of a colour, compared in order; smaller is darker.
std::array<int32_t, 3> darkness(AlphaColor color) noexcept
{
    const auto red = static_cast<int32_t>(color >> 16 & 0xFF);
    const auto green = static_cast<int32_t>(color >> 8 & 0xFF);
    const auto blue = static_cast<int32_t>(color & 0xFF);
    return {red + blue + 2 * green, blue + 2 * green, green};
}

} // namespace

int32_t TableBorderCalculator::lineCount(BorderLineStyle style) noexcept
{
    const auto size = static_cast<int32_t>(compoundOf(style).positions.size());
    // Half the entries, halves rounded to even: 5 entries draw 2 lines.
    const int32_t half = size / 2;
    return size % 2 == 1 && half % 2 == 1 ? half + 1 : half;
}

int32_t TableBorderCalculator::weight(BorderLineStyle style) noexcept
{
    if (style == BorderLineStyle::Disabled)
        return INT32_MAX;
    if (style > BorderLineStyle::Inset)
        return 0;
    return static_cast<int32_t>(style) * lineCount(style);
}

int32_t TableBorderCalculator::actualWidth(BorderLineStyle style, int32_t width) noexcept
{
    const Compound compound = compoundOf(style);
    if (compound.positions.empty())
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(width) * compound.positions.back() / compound.unit);
}

std::vector<float> TableBorderCalculator::drawingProportions(BorderLineStyle style)
{
    const Compound compound = compoundOf(style);
    std::vector<float> result;
    for (const int32_t position : compound.positions)
        result.push_back(static_cast<float>(position) / static_cast<float>(compound.positions.back()));
    return result;
}

int TableBorderCalculator::chooseBorder(const BorderInfo& first, const BorderInfo& second) noexcept
{
    if (isMissing(second))
        return 0;
    if (isMissing(first))
        return 1;
    if (weight(first.style) != weight(second.style))
        return weight(first.style) > weight(second.style) ? 0 : 1;
    if (first.style != second.style)
        return first.style > second.style ? 0 : 1;
    const auto firstKeys = darkness(first.color);
    const auto secondKeys = darkness(second.color);
    return secondKeys < firstKeys ? 1 : 0;
}

VerticalBorderSource verticalBorderSource(const TableCell& left, const TableCell& right)
{
    const WidthUnitInfo spacing = actualCellSpacing(left.row());
    if (spacing.type == WidthUnitType::ModelUnits && spacing.value > 0)
        return VerticalBorderSource::Both;
    const int chosen = TableBorderCalculator::chooseBorder(actualCellBorder(left, TableBorderEdge::Right),
                                                           actualCellBorder(right, TableBorderEdge::Left));
    return chosen == 0 ? VerticalBorderSource::LeftCell : VerticalBorderSource::RightCell;
}

BorderInfo horizontalBorderBetween(const TableCell* above, const TableCell* below)
{
    if (!above)
        return below ? actualCellBorder(*below, TableBorderEdge::Top) : BorderInfo{};
    const BorderInfo upper = actualCellBorder(*above, TableBorderEdge::Bottom);
    if (!below)
        return upper;
    const BorderInfo lower = actualCellBorder(*below, TableBorderEdge::Top);
    return TableBorderCalculator::chooseBorder(upper, lower) == 0 ? upper : lower;
}

} // namespace velmo::model
