/*
 * Common part of the collider shapes: it keeps centre, trigger flag and layer, and ties the
 * component's life to the physics world. Setters only raise the dirty flag in the shared state.
 * Enabling adds the collider, disabling removes it, and destruction is reported separately.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

namespace {
// Serials start at 1 and rise in order of construction; the plain static counter has no locking.
uint64_t NextSerial()
{
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Collider::Collider() : _state(std::make_unique<physics_detail::ColliderState>())
{
    _state->serial = NextSerial();
}

Collider::~Collider() = default;

void Collider::Reflect(Fields<Collider>& fields)
{
    fields.Field("_center", &Collider::_center)
        .Field("_isTrigger", &Collider::_isTrigger)
        .Field("_layer", &Collider::_layer);
}

void Collider::SetCenter(glm::vec3 center)
{
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger)
{
    // Setting the same value again leaves the shape clean, unlike the other setters here, which
    // mark it every time.
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetLayer(std::string layer)
{
    _layer = std::move(layer);
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    _state->dirty = true;
}

Rigidbody* Collider::AttachedRigidbody() const
{
    // Searched on each call, so the answer follows reparenting.
    return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable()
{
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable()
{
    // Still enabled and active here only when the collider is being destroyed.
    const bool destroying = IsEnabled() && GetGameObject().ActiveInHierarchy();
    if (auto* world = Runtime::Current().FindSystem<PhysicsWorld>())
        world->Remove(*this, destroying);
}

void Collider::OnDestroy()
{
    if (auto* world = Runtime::Current().FindSystem<PhysicsWorld>())
        world->Destroyed(*this);
}

} // namespace engine
