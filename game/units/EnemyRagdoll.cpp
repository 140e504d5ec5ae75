/*
 * Switches a skeleton between animated and physical states and reports when it comes to rest.
 * Awake gathers the bodies and colliders that Enable later flips together; enabling also arms the
 * check that FixedUpdate runs on the spine until OnStopMovingEvent is raised.
 */
#include "game/units/EnemyRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/MySound.h"

#include <glm/geometric.hpp>

namespace Unit {

void EnemyRagdoll::Reflect(engine::Fields<EnemyRagdoll>& f)
{
    f.Field("Spine", &EnemyRagdoll::_spine)
        .Field("_movingSensevity", &EnemyRagdoll::_movingSensevity)
        .Field("_frameNotMovingNumber", &EnemyRagdoll::_frameNotMovingNumber);
}

void EnemyRagdoll::Awake()
{
    // Cleared first so a repeated Awake does not list parts twice.
    _bones.clear();
    _colliders.clear();
    Collect(GetGameObject());
    Enable(false);
}

// While a copy is being woken its children are not yet active in the hierarchy, so their own flags decide.
void EnemyRagdoll::Collect(const engine::GameObject& object)
{
    for (engine::Rigidbody* body : object.GetComponents<engine::Rigidbody>())
        _bones.emplace_back(body);
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        _colliders.emplace_back(collider);
    for (engine::Transform* child : object.GetTransform().Children())
        if (child->IsAlive() && child->GetGameObject().ActiveSelf())
            Collect(child->GetGameObject());
}

void EnemyRagdoll::Enable(bool enable)
{
    for (const engine::Ref<engine::Rigidbody>& bone : _bones)
        if (engine::Rigidbody* body = bone.Get())
            body->SetIsKinematic(!enable);
    for (const engine::Ref<engine::Collider>& entry : _colliders)
        if (engine::Collider* collider = entry.Get())
            collider->SetIsTrigger(!enable);
    if (!enable)
        return;
    _checkMoving = true;
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::Ragdoll);
}

void EnemyRagdoll::FixedUpdate()
{
    if (!_checkMoving || !_spine)
        return;
    if (glm::length(_spine->Velocity()) >= _movingSensevity) {
        _currentFrameNotMovingCount = 0;
        return;
    }
    // With the defaults, four steps below 0.1 bring the count to 4 and return; the fifth reaches 5
    // and goes on. One faster step in between starts the count again.
    if (++_currentFrameNotMovingCount < _frameNotMovingNumber)
        return;
    // Disarmed before the event, so a listener that enables the ragdoll again starts a new check
    // that nothing here cancels.
    _checkMoving = false;
    _currentFrameNotMovingCount = 0;
    OnStopMovingEvent.Invoke();
}

} // namespace Unit
