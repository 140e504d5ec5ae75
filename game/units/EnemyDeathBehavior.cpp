/*
 * Hands a dying unit from animation to physics, then throws it.
 */
#include "game/units/EnemyDeathBehavior.h"

#include "game/units/BaseAnimator.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerUnit.h"

namespace Behavior {

void EnemyDeathBehavior::Enter()
{
    if (Animators::BaseAnimator* driver = BaseUnitData.BaseAnimator.Get())
        driver->PlayDie();
    if (engine::Rigidbody* body = BaseUnitData.Body.Get())
        body->SetIsKinematic(true);
    if (engine::Collider* collider = _enemyUnitData.BodyCollider.Get())
        collider->SetEnabled(false);
    Unit::EnemyRagdoll* ragdoll = _enemyUnitData.EnemyRagdoll.Get();
    if (!ragdoll)
        return;
    // Must precede the impulse, since it makes the bones non-kinematic and a kinematic body does
    // not respond to forces.
    ragdoll->Enable(true);
    if (engine::Rigidbody* spine = ragdoll->Spine())
        spine->AddForce(PushDirection() * _enemyUnitData.DeathPushForce, engine::ForceMode::Impulse);
}

glm::vec3 EnemyDeathBehavior::PushDirection() const
{
    const Unit::PlayerUnit* player = _enemyUnitData.PlayerUnit.Get();
    if (!player || !BaseUnitData.Root)
        return MovingBehavior::NormalizedOrZero(FALLBACK_PUSH);
    const glm::vec3 q = BaseUnitData.Root->Position();
    const glm::vec3 p = player->BaseUnitData().Root->Position();
    // A unit 2 ahead of the player on z gives (0, 0.5, 2), about (0, 0.24, 0.97) once normalised;
    // the default force of 200 makes that an impulse of about (0, 48.5, 194).
    return MovingBehavior::NormalizedOrZero(glm::vec3(q.x - p.x, PUSH_LIFT, q.z - p.z));
}

} // namespace Behavior
