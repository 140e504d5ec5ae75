/*
 * Hands each contact callback straight to its own event, unfiltered and within the same call, so
 * subscribers run inside the engine's callback.
 */
#include "game/services/CollisionChecker.h"

namespace Common {

void CollisionChecker::OnTriggerEnter(engine::Collider& other)
{
    OnTriggerEnteredEvent.Invoke(other);
}

void CollisionChecker::OnTriggerExit(engine::Collider& other)
{
    OnTriggerExitEvent.Invoke(other);
}

void CollisionChecker::OnCollisionEnter(const engine::Collision& collision)
{
    OnCollisionEnteredEvent.Invoke(collision);
}

void CollisionChecker::OnCollisionExit(const engine::Collision& collision)
{
    OnCollisionExitEvent.Invoke(collision);
}

} // namespace Common
