#pragma once

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// The other party of a solid contact, as handed to OnCollisionEnter/Exit.
struct Collision
{
    // The other collider.
    Ref<Collider> collider;
    // The body that collider belongs to; null for a static collider.
    Ref<Rigidbody> rigidbody;
    // The object of that body, or of the collider when it has none.
    Ref<GameObject> gameObject;
};

} // namespace engine
