/*
 * Checks PaperSizeCalculator in both directions: fixed kinds map to width and height pairs, and a
 * size maps back to a kind within a tolerance. Each table row runs under SCOPED_TRACE so a failure
 * names its case.
 */
#include "model/sections/paper_kind.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

TEST(PaperSizeCalculatorTest, SizesOfKindsAndKindsOfSizes)
{
    struct SizeCase {
        PaperKind kind;
        PaperSize size;
    };
    // Custom and Reserved_48 come back with the same size as Letter, and the rotated envelope kind
    // has its width above its height.
    const SizeCase sizes[] = {
        {PaperKind::Custom, {12240, 15840}},      {PaperKind::Letter, {12240, 15840}},
        {PaperKind::A4, {11907, 16839}},          {PaperKind::Reserved_48, {12240, 15840}},
        {PaperKind::A3, {16839, 23814}},          {PaperKind::B5Transverse, {10319, 14571}},
        {PaperKind::PrcEnvelopeNumber10Rotated, {25965, 18369}},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(PaperSizeCalculator::calculatePaperSize(c.kind), c.size);
    }

    struct KindCase {
        const char* name;
        PaperSize size;
        int32_t tolerance;
        PaperKind expected;
    };
    // The third field is the tolerance: {11900, 16800} differs from A4 by 7 and 39, which is
    // inside 240 but not inside 0, so the zero-tolerance row falls to Custom.
    const KindCase kinds[] = {
        {"A4 is found before A4Small", {11907, 16839}, 240, PaperKind::A4},
        {"Letter", {12240, 15840}, 0, PaperKind::Letter},
        {"within tolerance", {11900, 16800}, 240, PaperKind::A4},
        {"outside tolerance", {11900, 16800}, 0, PaperKind::Custom},
        {"zero width", {0, 16839}, 240, PaperKind::Custom},
        {"landscape A4 is not a portrait kind", {16839, 11907}, 0, PaperKind::A4Rotated},
    };
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaperSizeCalculator::calculatePaperKind(c.size, PaperKind::Custom, c.tolerance), c.expected);
    }
}

} // namespace
} // namespace velmo::model
