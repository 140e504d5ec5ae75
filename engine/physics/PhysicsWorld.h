#pragma once

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsLayers.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class CharacterJoint;

namespace physics_detail {
class PhysicsWorldImpl;
}

// What a ray hit first.
struct RaycastHit
{
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The one physics world of all loaded scenes (Runtime::Current().System<PhysicsWorld>()).
// Each fixed step, after every FixedUpdate, it applies what game code changed since the last step, advances the
// simulation by one fixed step, writes the bodies' poses back to their transforms and then reports the contacts
// that began and ended: OnTriggerEnter/Exit and OnCollisionEnter/Exit on every component of the collider's object
// and, when different, of its body's object. Trigger contacts need a body on at least one side (kinematic counts);
// solid contacts need a dynamic body on at least one side. A contact also ends when a collider is disabled, its
// object deactivated or destroyed; for a destroyed collider the other side hears of it at once, since nothing
// would be left to name after the step.
class PhysicsWorld : public FrameSystem
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current() { return Runtime::Current().System<PhysicsWorld>(); }

    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);
    const PhysicsLayers& Layers() const;
    // Replaces the layer matrix (tests, tools); colliders already in the world are filtered anew.
    void SetLayers(PhysicsLayers layers);

    // The first collider on a layer in `layerMask` that the ray meets within maxDistance (direction need not be
    // normalised). Triggers are skipped unless hitTriggers. Sees the world as of the last step.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = PhysicsLayers::ALL, bool hitTriggers = false) const;

    // Every body in the world (enabled, on an active object), in the order they joined it.
    const std::vector<Rigidbody*>& Bodies() const;

    // What the Bullet world holds, for tests and benchmarks.
    int CollisionObjectCount() const;
    int ConstraintCount() const;

    void OnPhysicsStep() override;

    // Called by the physics components.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body, bool destroying);
    void Add(Collider& collider);
    void Remove(Collider& collider, bool destroying);
    void Destroyed(Collider& collider);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    physics_detail::PhysicsWorldImpl& Impl() { return *_impl; }

private:
    std::unique_ptr<physics_detail::PhysicsWorldImpl> _impl;
};

} // namespace engine
