#pragma once

#include "engine/core/Reflection.h"

#include <utility>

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
    using Type = Infrastructure::MyHapticTypes;
    static constexpr std::pair<const char*, Type> names[] = {
        {"LightImpact", Type::LightImpact}, {"MediumImpact", Type::MediumImpact}, {"HeavyImpact", Type::HeavyImpact},
        {"RigidImpact", Type::RigidImpact}, {"SoftImpact", Type::SoftImpact},     {"Selection", Type::Selection},
        {"Failure", Type::Failure},         {"Success", Type::Success},           {"Warning", Type::Warning},
    };
};

} // namespace engine
