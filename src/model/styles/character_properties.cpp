/*
 * Looks up a character option's change actions by the position of its lowest set bit.
 */
#include "model/styles/character_properties.h"

#include <bit>

namespace velmo::model {

DocumentModelChangeActions characterChangeActions(UsedCharacterFormattingOption option) noexcept
{
    static constexpr auto kActions = changeActionsByBit<16>(CharacterPropertyTable::kRows);
    const auto bit = static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(option)));
    // Bits past the table, including 32 for an option of 0, get layout actions.
    return bit < kActions.size() ? kActions[bit] : CharacterPropertyTable::kLayout;
}

} // namespace velmo::model
