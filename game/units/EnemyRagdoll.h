#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Unit {

// The skeleton of an enemy or the boss. Disabled, its bones are kinematic and follow the animation and its
// colliders only sense; enabled, it falls under physics with solid colliders until the spine comes to rest.
class EnemyRagdoll : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<EnemyRagdoll>& f);

    // Raised once per enabling, when the spine has stayed below _movingSensevity for _frameNotMovingNumber steps.
    engine::Event<> OnStopMovingEvent;

    engine::Rigidbody* Spine() const { return _spine.Get(); }
    bool IsCheckingMoving() const { return _checkMoving; }
    int CurrentFrameNotMovingCount() const { return _currentFrameNotMovingCount; }

    // Takes the bodies and colliders of this object and its active descendants, then disables.
    void Awake() override;
    void FixedUpdate() override;

    void Enable(bool enable);

private:
    void Collect(const engine::GameObject& object);

    engine::Ref<engine::Rigidbody> _spine;
    std::vector<engine::Ref<engine::Rigidbody>> _bones;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    // Speed below which the spine counts as resting.
    float _movingSensevity = 0.1f;
    // Consecutive resting physics steps that make the ragdoll stopped.
    int _frameNotMovingNumber = 5;
    int _currentFrameNotMovingCount = 0;
    bool _checkMoving = false;
};

} // namespace Unit
