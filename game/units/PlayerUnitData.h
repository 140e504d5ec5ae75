#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Unit {

class IPlayerAura;

// The player's own tuning values, set per level.
struct PlayerUnitData
{
    static void Reflect(engine::Fields<PlayerUnitData>& f);

    // x is the smallest and y the largest world x the lateral target may take.
    glm::vec2 SideBorders{0.0f, 0.0f};
    // Fraction rate of the per-step approach, and inverse duration of the lateral position tween.
    float SideSpeed = 10.0f;
    // World distance per swipe step (a step is a fraction of the screen width).
    float SwipeSensitivity = 0.1f;
    // Switched off at the end of the level.
    std::vector<engine::Ref<engine::GameObject>> Saws;
    // Its particles are switched off at the end of the level.
    engine::Ref<IPlayerAura> Aura;
    // Set at run time by SetFinishPoint.
    engine::Ref<engine::Transform> FinishPoint;
};

} // namespace Unit
