#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/services/CollisionChecker.h"

#include <memory>

namespace Common {

// Listens to one CollisionChecker and passes on only the contacts whose other party carries a T (a component
// class or an interface components implement), handing over that component. T is looked up on the other
// party's own object only: not on its parents or children.
//
// The checker's handlers share the target events with every copy of the filter, so the events stay valid for
// as long as either the checker or a filter lives; the filter never unsubscribes from the checker.
template <class T> class CollisionEvents
{
    struct Targets
    {
        engine::Event<T&> triggerEntered;
        engine::Event<T&> triggerExit;
        engine::Event<T&> triggerStays;
        engine::Event<T&> collisionEntered;
        engine::Event<T&> collisionExit;
    };
    // Declared first: the event references below are bound to it.
    std::shared_ptr<Targets> _targets = std::make_shared<Targets>();

public:
    explicit CollisionEvents(CollisionChecker& checker);

    // A trigger contact began with a collider whose own object carries a T.
    engine::Event<T&>& OnTargetTriggerEnteredEvent = _targets->triggerEntered;
    // Such a trigger contact ended.
    engine::Event<T&>& OnTargetTriggerExitEvent = _targets->triggerExit;
    // Never raised: the engine reports no continuing trigger contact.
    engine::Event<T&>& OnTargetTriggerStaysEvent = _targets->triggerStays;
    // A solid collision began with a body whose reported object (its rigid body's, else its collider's) has a T.
    engine::Event<T&>& OnTargetCollisionEnteredEvent = _targets->collisionEntered;
    // Such a collision ended.
    engine::Event<T&>& OnTargetCollisionExitEvent = _targets->collisionExit;

private:
    static void CheckTargetTriggerEntered(Targets& targets, engine::Collider& other);
    static void CheckTargetTriggerExit(Targets& targets, engine::Collider& other);
    static void CheckTargetTriggerStays(Targets&, engine::Collider&) {}
    static void CheckTargetCollisionEntered(Targets& targets, const engine::Collision& collision);
    static void CheckTargetCollisionExit(Targets& targets, const engine::Collision& collision);

    static void RaiseFor(const engine::Event<T&>& target, const engine::GameObject* object);
};

template <class T> CollisionEvents<T>::CollisionEvents(CollisionChecker& checker)
{
    std::shared_ptr<Targets> targets = _targets;
    checker.OnTriggerEnteredEvent += [targets](engine::Collider& other) { CheckTargetTriggerEntered(*targets, other); };
    checker.OnTriggerExitEvent += [targets](engine::Collider& other) { CheckTargetTriggerExit(*targets, other); };
    checker.OnCollisionEnteredEvent +=
        [targets](const engine::Collision& collision) { CheckTargetCollisionEntered(*targets, collision); };
    checker.OnCollisionExitEvent +=
        [targets](const engine::Collision& collision) { CheckTargetCollisionExit(*targets, collision); };
}

template <class T> void CollisionEvents<T>::CheckTargetTriggerEntered(Targets& targets, engine::Collider& other)
{
    RaiseFor(targets.triggerEntered, &other.GetGameObject());
}

template <class T> void CollisionEvents<T>::CheckTargetTriggerExit(Targets& targets, engine::Collider& other)
{
    RaiseFor(targets.triggerExit, &other.GetGameObject());
}

template <class T>
void CollisionEvents<T>::CheckTargetCollisionEntered(Targets& targets, const engine::Collision& collision)
{
    RaiseFor(targets.collisionEntered, collision.gameObject.Get());
}

template <class T>
void CollisionEvents<T>::CheckTargetCollisionExit(Targets& targets, const engine::Collision& collision)
{
    RaiseFor(targets.collisionExit, collision.gameObject.Get());
}

template <class T> void CollisionEvents<T>::RaiseFor(const engine::Event<T&>& target, const engine::GameObject* object)
{
    if (!object || target.Empty())
        return;
    if (T* found = object->GetComponent<T>())
        target.Invoke(*found);
}

} // namespace Common
