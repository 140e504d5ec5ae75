#include "game/units/EnemyAttackBehavior.h"

#include "engine/core/Time.h"
#include "game/units/BaseAnimator.h"
#include "game/units/PlayerUnit.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Behavior {

void EnemyAttackBehavior::Enter()
{
    if (Animators::BaseAnimator* driver = BaseUnitData.BaseAnimator.Get())
        driver->PlayAttack();
}

void EnemyAttackBehavior::Tick()
{
    Unit::PlayerUnit* player = _enemyUnitData.PlayerUnit.Get();
    engine::Transform* root = BaseUnitData.Root.Get();
    if (!player || !root)
        return;
    const glm::vec3 p = player->BaseUnitData().Root->Position();
    const glm::vec3 q = root->Position();
    const glm::vec2 flat(p.x - q.x, p.z - q.z);
    // Standing on the player gives no way to face; keep the current one.
    if (glm::dot(flat, flat) <= 1e-10f)
        return;
    // Yaw only: +z forward, +x right, so the heading is atan2(x, z) about +y.
    const glm::quat target = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
    const float t = std::clamp(static_cast<float>(engine::Time::DeltaTime()), 0.0f, 1.0f);
    root->SetRotation(glm::slerp(root->Rotation(), target, t));
}

} // namespace Behavior
