/*
 * Holds the joint's settings and signals edits to the physics world through two flags in the
 * shared state. A new body, anchor or axis sets dirty, while new limits set only limitsDirty.
 * Enabling adds the joint to the world and disabling removes it.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

// The state exists from construction on, so setters can raise flags before the joint is enabled.
CharacterJoint::CharacterJoint() : _state(std::make_unique<physics_detail::JointState>()) {}

// Defined here because the header only forward declares JointState, and unique_ptr needs the full
// type to delete it.
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::Reflect(Fields<CharacterJoint>& fields)
{
    fields.Field("_connectedBody", &CharacterJoint::_connectedBody)
        .Field("_anchor", &CharacterJoint::_anchor)
        .Field("_axis", &CharacterJoint::_axis)
        .Field("_swingAxis", &CharacterJoint::_swingAxis)
        .Field("_lowTwistLimit", &CharacterJoint::_lowTwistLimit)
        .Field("_highTwistLimit", &CharacterJoint::_highTwistLimit)
        .Field("_swing1Limit", &CharacterJoint::_swing1Limit)
        .Field("_swing2Limit", &CharacterJoint::_swing2Limit);
}

void CharacterJoint::Changed()
{
    _state->dirty = true;
}

void CharacterJoint::SetConnectedBody(Rigidbody* body)
{
    _connectedBody = body;
    Changed();
}

void CharacterJoint::SetAnchor(glm::vec3 anchor)
{
    _anchor = anchor;
    Changed();
}

void CharacterJoint::SetAxis(glm::vec3 axis)
{
    _axis = axis;
    Changed();
}

void CharacterJoint::SetSwingAxis(glm::vec3 axis)
{
    _swingAxis = axis;
    Changed();
}

// Both limits are stored as given, in degrees, without checking that low is below high.
void CharacterJoint::SetTwistLimits(float low, float high)
{
    _lowTwistLimit = low;
    _highTwistLimit = high;
    _state->limitsDirty = true;
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2)
{
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    _state->limitsDirty = true;
}

void CharacterJoint::OnEnable()
{
    PhysicsWorld::Current().Add(*this);
}

void CharacterJoint::OnDisable()
{
    // Disabling does nothing more when no physics world is found.
    if (auto* world = Runtime::Current().FindSystem<PhysicsWorld>())
        world->Remove(*this);
}

} // namespace engine
