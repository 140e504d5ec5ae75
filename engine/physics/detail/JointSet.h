#pragma once

// The character joints of the physics world and the Bullet constraints behind them. Internal to engine/physics.

#include "engine/physics/detail/BulletState.h"

#include <vector>

namespace engine {
class CharacterJoint;
class Rigidbody;
} // namespace engine

namespace engine::physics_detail {

class JointSet
{
public:
    JointSet(btDiscreteDynamicsWorld& world, btDispatcher& dispatcher) : _world(world), _dispatcher(dispatcher) {}

    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    void RemoveAll();
    // A body came or went: which bodies carry joints is worked out again before the next step.
    void BodiesChanged() { _dirty = true; }
    // Bodies linked by a joint must be in the Bullet world even when kinematic and without a solid shape.
    void MarkJointedBodies(const std::vector<Rigidbody*>& bodies);
    // Builds, refreshes or releases each joint's constraint, once the bodies are synced for the step.
    void Sync();
    void ReleaseJointsOf(const Rigidbody& body);

private:
    void SyncJoint(CharacterJoint& joint);
    void BuildJoint(CharacterJoint& joint, Rigidbody& own, Rigidbody* other);
    void SetJointFrames(CharacterJoint& joint);
    void ReleaseJoint(CharacterJoint& joint);
    void Link(Rigidbody& first, Rigidbody& second);
    void Unlink(Rigidbody& first, Rigidbody& second);

    btDiscreteDynamicsWorld& _world;
    btDispatcher& _dispatcher;
    std::vector<CharacterJoint*> _joints; // in registration order
    bool _dirty = true;
    std::vector<bool> _jointedBefore; // kept: marking runs whenever bodies come or go
};

} // namespace engine::physics_detail
