/*
 * Holds a body's settings and motion requests and passes them to the physics world through the
 * shared BodyState. Setters for settings write the reflected field and raise configDirty, while
 * forces and move targets wait in the state for a step to take them. Velocities go straight to the
 * Bullet body while it is simulated and otherwise live in the state, so their getters and setters
 * choose by the same test. Enabling the component adds it to the current PhysicsWorld, and
 * disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ToBt;
using physics_detail::ToGlm;

Rigidbody::Rigidbody() : _state(std::make_unique<BodyState>()) {}

// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reflect(Fields<Rigidbody>& fields)
{
    fields.Field("_mass", &Rigidbody::_mass)
        .Field("_drag", &Rigidbody::_drag)
        .Field("_angularDrag", &Rigidbody::_angularDrag)
        .Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .Field("_freezePosition", &Rigidbody::_freezePosition)
        .Field("_freezeRotation", &Rigidbody::_freezeRotation)
        .Field("_interpolate", &Rigidbody::_interpolate);
}

void Rigidbody::Changed()
{
    _state->configDirty = true;
}

void Rigidbody::SetMass(float mass)
{
    _mass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag)
{
    _drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag)
{
    _angularDrag = drag;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    _useGravity = useGravity;
    Changed();
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    // Without this return, repeating true on a kinematic body would wipe a velocity that
    // SetVelocity had stored for it.
    if (_isKinematic == isKinematic)
        return;
    _isKinematic = isKinematic;
    if (isKinematic) {
        // A kinematic body has no motion of its own; it starts again from rest when released.
        _state->velocity = _state->angularVelocity = glm::vec3(0.0f);
        // Simulated() reads builtKinematic, which is not updated here, so a body that was dynamic
        // until now still passes and has its Bullet velocity cleared too.
        if (_state->Simulated()) {
            _state->body->setLinearVelocity(btVector3(0, 0, 0));
            _state->body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    Changed();
}

void Rigidbody::SetFreezePosition(glm::bvec3 frozen)
{
    // Stored as integers: (true, false, true) becomes (1, 0, 1).
    _freezePosition = glm::ivec3(frozen);
    Changed();
}

void Rigidbody::SetFreezeRotation(glm::bvec3 frozen)
{
    _freezeRotation = glm::ivec3(frozen);
    Changed();
}

glm::vec3 Rigidbody::Velocity() const
{
    // _isKinematic changes at once but builtKinematic lags behind it, so both are tested. Right
    // after a switch to kinematic this returns the stored velocity, not Bullet's.
    if (!_isKinematic && _state->Simulated())
        return ToGlm(_state->body->getLinearVelocity());
    return _state->velocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity)
{
    if (_isKinematic || !_state->Simulated()) {
        _state->velocity = velocity;
        return;
    }
    _state->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not integrate a sleeping body, so the new velocity would have no effect without
    // waking it.
    _state->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const
{
    if (!_isKinematic && _state->Simulated())
        return ToGlm(_state->body->getAngularVelocity());
    return _state->angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity)
{
    if (_isKinematic || !_state->Simulated()) {
        _state->angularVelocity = velocity;
        return;
    }
    _state->body->setAngularVelocity(ToBt(velocity));
    _state->body->activate(true);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode)
{
    if (_isKinematic)
        return;
    // Each mode has its own sum because mass enters into them differently. Calls add up: two
    // forces of (1, 0, 0) before a step leave (2, 0, 0). They are also kept while no Bullet body
    // exists yet.
    switch (mode) {
    case ForceMode::Force:
        _state->force += force;
        break;
    case ForceMode::Acceleration:
        _state->acceleration += force;
        break;
    case ForceMode::Impulse:
        _state->impulse += force;
        break;
    case ForceMode::VelocityChange:
        _state->velocityChange += force;
        break;
    }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode)
{
    if (_isKinematic)
        return;
    switch (mode) {
    case ForceMode::Force:
        _state->torque += torque;
        break;
    case ForceMode::Acceleration:
        _state->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        _state->torqueImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        _state->angularVelocityChange += torque;
        break;
    }
}

// Until the world has taken in a game move of the transform, the transform is the newer word.
glm::vec3 Rigidbody::Position() const
{
    // The null test must come first, since PivotPose dereferences the Bullet body.
    if (!_state->body || _state->seenVersion != GetTransform().Version())
        return GetTransform().Position();
    return _state->PivotPose().position;
}

glm::quat Rigidbody::Rotation() const
{
    if (!_state->body || _state->seenVersion != GetTransform().Version())
        return GetTransform().Rotation();
    return _state->PivotPose().rotation;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const
{
    // The stored centre is in the pivot frame, so it is turned before it is added. At position (1,
    // 0, 0), turned 90 degrees about Z, a centre of (2, 0, 0) lands at (1, 2, 0).
    return Position() + Rotation() * _state->centerOfMass;
}

void Rigidbody::MovePosition(glm::vec3 position)
{
    // A single slot, not a sum: the last call before the step wins.
    _state->movePosition = position;
}

void Rigidbody::MoveRotation(glm::quat rotation)
{
    _state->moveRotation = glm::normalize(rotation);
}

bool Rigidbody::IsSleeping() const
{
    // A body that is kinematic or not in the world reports false, not asleep.
    return _state->Simulated() && _state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp()
{
    if (_state->Simulated())
        _state->body->activate(true);
}

void Rigidbody::Sleep()
{
    if (!_state->Simulated())
        return;
    // Cleared first so that the body is at rest when something wakes it. Forces already queued in
    // the state are left alone.
    _state->body->setLinearVelocity(btVector3(0, 0, 0));
    _state->body->setAngularVelocity(btVector3(0, 0, 0));
    _state->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::OnEnable()
{
    PhysicsWorld::Current().Add(*this);
}

// Unlike OnEnable, this looks the world up and does nothing if there is none.
void Rigidbody::OnDisable()
{
    // Still active in the hierarchy here only when the body is being destroyed.
    if (auto* world = Runtime::Current().FindSystem<PhysicsWorld>())
        world->Remove(*this, GetGameObject().ActiveInHierarchy());
}

} // namespace engine
