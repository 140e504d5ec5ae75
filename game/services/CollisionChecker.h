#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
struct Collision;
} // namespace engine

namespace Common {

// Sits on the object that owns a collider and re-publishes the engine's contact callbacks as events,
// raised after the physics step in which a contact began or ended.
class CollisionChecker : public engine::Behaviour
{
public:
    // The other collider of a trigger contact.
    engine::Event<engine::Collider&> OnTriggerEnteredEvent;
    engine::Event<engine::Collider&> OnTriggerExitEvent;
    // The record of a solid collision, naming the other party.
    engine::Event<const engine::Collision&> OnCollisionEnteredEvent;
    engine::Event<const engine::Collision&> OnCollisionExitEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};

} // namespace Common
