#pragma once

#include "game/services/SequentialEnumNames.h"

namespace Infrastructure {

// Kinds of haptic pulse. With the default priority order a larger value wins when several are asked in a frame.
enum class MyHapticTypes
{
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    RigidImpact = 3,
    SoftImpact = 4,
    Selection = 5,
    Failure = 6,
    Success = 7,
    Warning = 8,
};

} // namespace Infrastructure

namespace engine {

template <> struct EnumNames<Infrastructure::MyHapticTypes>
{
    static constexpr auto names = Infrastructure::SequentialEnumNames<Infrastructure::MyHapticTypes>(
        {"LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "Selection", "Failure", "Success",
         "Warning"});
};

} // namespace engine
