/*
 * Numbers the sound effects and gives each value a text name for the engine's reflection, in a
 * table built at compile time.
 */
#pragma once

#include "game/services/SequentialEnumNames.h"

namespace Infrastructure {

// The game's sound effects.
enum class MySoundTypes
{
    Coin = 0,
    Item = 1,
    Punch = 2,
    SawCut = 3,
    Ragdoll = 4,
    TapBar = 5,
    Win = 6,
    Lose = 7,
    UiClick = 8,
    BossHit = 9,
    BossKnockOut = 10,
};

} // namespace Infrastructure

namespace engine {

template <> struct EnumNames<Infrastructure::MySoundTypes>
{
    // Names pair with values by position: the fifth, "Ragdoll", gets 4, so a new effect needs the
    // same place in both lists.
    static constexpr auto names = Infrastructure::SequentialEnumNames<Infrastructure::MySoundTypes>(
        {"Coin", "Item", "Punch", "SawCut", "Ragdoll", "TapBar", "Win", "Lose", "UiClick", "BossHit", "BossKnockOut"});
};

} // namespace engine
