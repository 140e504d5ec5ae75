/*
 * Enlarges the boss's drawing according to its power without touching its physics. Start finds the
 * model, the spine body and the meshes, then Grow fixes the growth factor once and moves labels,
 * bubble and particles to match. LateUpdate hands each mesh a fresh scaling matrix, about the feet
 * while the boss lives and about the body after the knock-out.
 */
#include "game/content/BossLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/panels/PowerView.h"
#include "game/units/BossUnit.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyRagdoll.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Gameplay {

float BossLook::DrawnHeight(float power)
{
    // The floor keeps the logarithm defined for zero or negative power. A power of 80 is one
    // doubling and gives 1.7 + 0.55 = 2.25; 160 gives 2.8, exactly the cap.
    const float doublings = std::log2(std::max(power, SMALL_POWER) / SMALL_POWER);
    return std::min(SMALLEST + PER_DOUBLING * doublings, LARGEST);
}

void BossLook::Start()
{
    Unit::BossUnit* boss = GetComponent<Unit::BossUnit>();
    if (!boss)
        return;
    _boss.Reset(boss);
    engine::Transform* model = boss->BaseUnitData().ModelTransform.Get();
    Unit::EnemyRagdoll* ragdoll = boss->EnemyUnitData().EnemyRagdoll.Get();
    engine::Rigidbody* spine = ragdoll ? ragdoll->Spine() : nullptr;
    // Without a model or spine _body stays empty, and LateUpdate then leaves the boss at its
    // authored size.
    if (!model || !spine)
        return;
    _body.Reset(&spine->GetTransform());
    // Grow divides by this height, so it must not be zero.
    _authoredHeight = std::max(model->LocalScale().y, 0.01f);
    _standingBody = _body->Position().y - GetTransform().Position().y;
    for (engine::MeshRenderer* mesh : model->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        _meshes.emplace_back(mesh);
    Grow();
}

// Everything drawn over the body rises with the giant's head; the label is the boss's, not another unit's.
void BossLook::Grow()
{
    Unit::BossUnit& boss = *_boss;
    const float power = boss.PowerHandler() ? boss.PowerHandler()->CurrentPowerValue()
                                            : boss.BaseUnitData().StartPowerValue;
    // A boss is never shrunk: an authored height of 2 at power 40 would give 0.85 and is held at
    // 1.
    _growth = std::max(DrawnHeight(power) / _authoredHeight, 1.0f);
    // With an authored height of 1 and a growth of 2.25 the head rises by 1.25 * 1 * 1.8 = 2.25
    // metres.
    const float headRise = (_growth - 1.0f) * _authoredHeight * RUNNER_HEIGHT;
    for (UI::PowerView* label : GetGameObject().GetComponentsInChildren<UI::PowerView>(true))
        if (label->Power() == boss.PowerHandler())
            label->SetAuthoredPosition(label->AuthoredPosition() + glm::vec3(0.0f, headRise, 0.0f));
    if (Unit::Bubble* bubble = boss.EnemyUnitData().Bubble.Get())
        bubble->SetCharacterGrowth(_growth);
    const engine::Transform* model = boss.BaseUnitData().ModelTransform.Get();
    for (engine::ParticleSystem* particles : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        if (!model || !particles->GetTransform().IsChildOf(*model))
            particles->GetTransform().SetLocalPosition(particles->GetTransform().LocalPosition() * _growth);
}

void BossLook::LateUpdate()
{
    Unit::BossUnit* boss = _boss.Get();
    engine::Transform* body = _body.Get();
    if (!boss || !body || _growth == 1.0f)
        return;
    const glm::vec3 feet = GetTransform().Position();
    const glm::vec3 middle = body->Position();
    // Taken once, on the first frame the boss is found dead, and kept as the sideways offset to
    // blend away.
    if (!boss->IsAlive() && !_knockedOut) {
        _knockedOut = true;
        _bodyOverFeet = glm::vec3(middle.x - feet.x, 0.0f, middle.z - feet.z);
    }
    glm::vec3 pivot = feet;
    if (_knockedOut) {
        _sinceKnockOut += static_cast<float>(engine::Time::DeltaTime());
        const float left = 1.0f - std::min(_sinceKnockOut / KNOCK_OUT_BLEND, 1.0f);
        // Subtracting the whole offset would put the pivot at the feet, so the drawing does not
        // jump at the knock-out. After 0.15 of the 0.3 seconds half the offset is left.
        pivot = glm::vec3(middle.x, feet.y, middle.z) - _bodyOverFeet * left;
        // In the air the giant stays as much above the body as its standing middle is; near the ground it is
        // drawn up from the ground, so it lies on it.
        pivot.y = std::max(feet.y, middle.y - _standingBody);
    }
    // Read from right to left: move the pivot to the origin, scale, move back. The pivot itself
    // stays in place.
    const glm::mat4 change = glm::translate(glm::mat4(1.0f), pivot) * glm::scale(glm::mat4(1.0f), glm::vec3(_growth)) *
                             glm::translate(glm::mat4(1.0f), -pivot);
    for (const engine::Ref<engine::MeshRenderer>& entry : _meshes)
        if (engine::MeshRenderer* mesh = entry.Get())
            mesh->SetDrawnChange(change);
}

} // namespace Gameplay
