#pragma once

#include "game/units/BaseBehavior.h"
#include "game/units/EnemyUnitData.h"

#include <glm/vec3.hpp>

namespace Behavior {

// Dying: the animation goes off, the body turns kinematic, the body collider off, and the ragdoll (if any) is
// thrown away from the player with an impulse of DeathPushForce.
class EnemyDeathBehavior : public BaseBehavior
{
public:
    // Thrown this way when the unit never met the player (normalised before use).
    static constexpr glm::vec3 FALLBACK_PUSH{0.0f, 0.5f, 1.0f};
    // Height of the throw direction, before normalising.
    static constexpr float PUSH_LIFT = 0.5f;

    EnemyDeathBehavior(Unit::BaseUnitData& baseUnitData, Unit::EnemyUnitData& enemyUnitData)
        : BaseBehavior(baseUnitData), _enemyUnitData(enemyUnitData)
    {
    }

    void Enter() override;
    void Tick() override {}
    void PhysicsTick() override {}
    void Exit() override {}

    // Away from the player and a little upward, normalised; zero when too short to normalise.
    glm::vec3 PushDirection() const;

private:
    Unit::EnemyUnitData& _enemyUnitData;
};

} // namespace Behavior
