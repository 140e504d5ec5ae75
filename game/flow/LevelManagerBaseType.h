#pragma once

#include "engine/core/Reflection.h"

#include <cstdint>
#include <utility>

namespace Infrastructure {

// How the project's levels are authored: as templates copied into the game scene, or as scenes of their own.
enum class LevelManagerBaseType : int32_t
{
    Templates = 0,
    Scenes = 1
};

} // namespace Infrastructure

template <> struct engine::EnumNames<Infrastructure::LevelManagerBaseType>
{
    static constexpr std::pair<const char*, Infrastructure::LevelManagerBaseType> names[] = {
        {"Templates", Infrastructure::LevelManagerBaseType::Templates},
        {"Scenes", Infrastructure::LevelManagerBaseType::Scenes}};
};
