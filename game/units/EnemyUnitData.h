#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace Unit {

class Bubble;
class EnemyRagdoll;
class PlayerUnit;

// What enemies and the boss carry beyond the base record: the death throw, the ragdoll and collider that death
// switches, the speech bubble, and the player met (set once, at the first meeting, never cleared).
struct EnemyUnitData
{
    static void Reflect(engine::Fields<EnemyUnitData>& f);

    // Size of the impulse that throws the ragdoll at death.
    float DeathPushForce = 200.0f;
    // Optional: without one the unit still dies but is not thrown.
    engine::Ref<Unit::EnemyRagdoll> EnemyRagdoll;
    // The unit's main collider, switched off at death.
    engine::Ref<engine::Collider> BodyCollider;
    engine::Ref<Unit::Bubble> Bubble;
    // Empty until the first meeting, unless the level names the player already.
    engine::Ref<Unit::PlayerUnit> PlayerUnit;
};

} // namespace Unit
