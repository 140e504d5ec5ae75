/*
 * Implements the public physics interface by handing each call to PhysicsWorldImpl, which the
 * header only declares, so users of the header see no Bullet types. The constructor adds the one
 * piece of logic beyond that: it loads, checks and installs the layer matrix. The runtime then
 * drives the simulation through OnPhysicsStep, while the physics components add and remove
 * themselves between steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<physics_detail::PhysicsWorldImpl>())
{
    try {
        // Validate builds the masks inside this local object, and SetLayers is reached only if it
        // does not throw. After an AssetError the implementation therefore keeps the layers it was
        // constructed with; other exception types leave the constructor.
        PhysicsLayers layers = ConfigAssets::Get<PhysicsLayers>();
        layers.Validate(std::string("config/") + PhysicsLayers::CONFIG_NAME + ".json");
        _impl->SetLayers(std::move(layers));
    } catch (const AssetError& error) {
        // A bad matrix must not stop the game: everything meets on the one default layer.
        Log::Error("{}", error.what());
    }
}

// Defined here because the unique_ptr needs the complete PhysicsWorldImpl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const
{
    return _impl->Gravity();
}

void PhysicsWorld::SetGravity(glm::vec3 gravity)
{
    _impl->SetGravity(gravity);
}

const PhysicsLayers& PhysicsWorld::Layers() const
{
    return _impl->Layers();
}

void PhysicsWorld::SetLayers(PhysicsLayers layers)
{
    _impl->SetLayers(std::move(layers));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const
{
    return _impl->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

const std::vector<Rigidbody*>& PhysicsWorld::Bodies() const
{
    return _impl->Bodies();
}

int PhysicsWorld::CollisionObjectCount() const
{
    return _impl->CollisionObjectCount();
}

int PhysicsWorld::ConstraintCount() const
{
    return _impl->ConstraintCount();
}

void PhysicsWorld::OnPhysicsStep()
{
    // The step length is read anew on each call, not cached.
    _impl->Step(static_cast<float>(Time::FixedDeltaTime()));
}

void PhysicsWorld::Add(Rigidbody& body)
{
    _impl->AddBody(body);
}

void PhysicsWorld::Remove(Rigidbody& body, bool destroying)
{
    _impl->RemoveBody(body, destroying);
}

void PhysicsWorld::Add(Collider& collider)
{
    _impl->AddCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider, bool destroying)
{
    _impl->RemoveCollider(collider, destroying);
}

void PhysicsWorld::Destroyed(Collider& collider)
{
    _impl->ColliderDestroyed(collider);
}

void PhysicsWorld::Add(CharacterJoint& joint)
{
    _impl->AddJoint(joint);
}

void PhysicsWorld::Remove(CharacterJoint& joint)
{
    _impl->RemoveJoint(joint);
}

} // namespace engine
