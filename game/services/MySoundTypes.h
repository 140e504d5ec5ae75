/*
 * Numbers the sound effects and pairs each number with its name as text for reflection.
 */
#pragma once

#include "engine/core/Reflection.h"

#include <utility>

namespace Infrastructure {

// The game's sound effects.
enum class MySoundTypes
{
    // Explicit numbers let entries be reordered without changing their values.
    Coin = 0,
    Item = 1,
    Punch = 2,
    SawCut = 3,
    Ragdoll = 4,
    TapBar = 5,
    Win = 6,
    Lose = 7,
};

} // namespace Infrastructure

namespace engine {

template <> struct EnumNames<Infrastructure::MySoundTypes>
{
    using Type = Infrastructure::MySoundTypes;
    // Kept by hand: a new enumerator has no name here until its pair is added.
    static constexpr std::pair<const char*, Type> names[] = {
        {"Coin", Type::Coin},       {"Item", Type::Item},     {"Punch", Type::Punch}, {"SawCut", Type::SawCut},
        {"Ragdoll", Type::Ragdoll}, {"TapBar", Type::TapBar}, {"Win", Type::Win},     {"Lose", Type::Lose},
    };
};

} // namespace engine
