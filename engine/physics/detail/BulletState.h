#pragma once

// Bookkeeping that ties the physics components to their Bullet objects. Internal to engine/physics.

#include "engine/core/BlockPool.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace engine::physics_detail {

// A ragdoll's bodies are made in a fight: their lists come from the kept pool.
using ColliderList = std::vector<Collider*, PoolAllocator<Collider*>>;
using BodyLinks = std::vector<const Rigidbody*, PoolAllocator<const Rigidbody*>>;

inline btVector3 ToBt(glm::vec3 v)
{
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q)
{
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// A rigid placement: position and rotation, no scale.
struct Pose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    Pose operator*(const Pose& inner) const
    {
        return {position + rotation * inner.position, rotation * inner.rotation};
    }
    Pose Inverse() const
    {
        const glm::quat inverse = glm::inverse(rotation);
        return {inverse * -position, inverse};
    }
    bool operator==(const Pose&) const = default;
};

inline btTransform ToBt(const Pose& pose)
{
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}
inline Pose ToPose(const btTransform& transform)
{
    return {ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
}

constexpr uint64_t NEVER_SEEN = std::numeric_limits<uint64_t>::max();

enum class ObjectKind
{
    Body,    // a rigid body with the compound of its solid colliders
    Trigger, // one trigger collider, following its body if it has one
    Static   // one solid collider without a body
};

// The user pointer of every collision object the world adds to Bullet.
struct ObjectEntry
{
    ObjectKind kind = ObjectKind::Static;
    Rigidbody* body = nullptr;                      // Body: itself; Trigger: the body it follows, or null
    Collider* collider = nullptr;                   // Trigger and Static: the collider
    const ColliderList* solids = nullptr; // Body: the colliders in compound child order
    bool dynamic = false;                           // Body: simulated rather than kinematic
};

// Kinematic bodies read their next pose from here; the world writes it.
class BodyMotionState : public btMotionState
{
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& transform) const override { transform = pose; }
    void setWorldTransform(const btTransform& transform) override { pose = transform; }
};

enum class ColliderRole
{
    None,     // not in the world
    Compound, // a child shape of its body
    Attached, // a trigger object following its body
    Static    // a static solid or trigger object
};

struct ColliderState
{
    uint64_t serial = 0;                  // creation order: the stable order of contacts
    const Transform* transform = nullptr; // the collider's, while registered
    bool registered = false;
    bool dirty = true;  // flags or sizes changed since it was built
    bool dying = false; // being destroyed: hears no more contacts
    ColliderRole role = ColliderRole::None;
    Rigidbody* body = nullptr; // Compound and Attached
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{0.0f};
    std::unique_ptr<btCollisionObject> object; // Attached and Static
    ObjectEntry entry;
    // Compound and Attached: the shape's pose in its body's pivot frame. Static: its world pose.
    Pose placement;
    uint64_t seenVersion = NEVER_SEEN;
    // Transforms from the collider's up to its body's (or to the root), to notice reparenting.
    std::vector<const Transform*> chain;
    int layer = 0;
    uint64_t posedStep = 0; // the step in which it was built or its placement changed
};

struct BodyState
{
    bool registered = false;
    bool dying = false;
    Transform* transform = nullptr; // the body's, while registered
    bool configDirty = true;        // mass, drag, gravity, kinematic flag or freezes changed
    bool compoundDirty = true;      // its solid colliders changed
    bool built = false;             // made and configured at least once
    bool inWorld = false; // added to the Bullet world; a kinematic body with only triggers and no joint stays out
    bool jointed = false; // a joint links it
    bool builtKinematic = false;
    uint64_t posedStep = 0; // the step whose start moved it (built, teleported or given a kinematic target)
    uint64_t seenVersion = NEVER_SEEN;
    ObjectEntry entry;
    std::unique_ptr<BodyMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    ColliderList solids;
    ColliderList triggers; // the Attached colliders following it
    BodyLinks links;       // bodies joined to it, once per joint
    glm::vec3 centerOfMass{0.0f};        // in the pivot frame
    int layer = 0;

    // The motion while there is no simulated Bullet body (not yet built, or kinematic).
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    // Requests from game code, applied at the next step.
    glm::vec3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
    glm::vec3 torque{0.0f}, angularAcceleration{0.0f}, torqueImpulse{0.0f}, angularVelocityChange{0.0f};
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    bool wake = false;
    bool sleep = false;
    bool moved = false; // a kinematic move was applied: write the pose back after the step

    bool Simulated() const { return body && inWorld && !builtKinematic; }
    // The object's pivot, from the Bullet pose of the centre of mass.
    Pose PivotPose() const
    {
        Pose pose = ToPose(body->getWorldTransform());
        pose.position -= pose.rotation * centerOfMass;
        return pose;
    }
};

struct JointState
{
    bool registered = false;
    bool dirty = true; // anchor, axes or bodies changed: take hold anew
    bool limitsDirty = true;
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* own = nullptr; // the bodies the constraint links, while it exists
    Rigidbody* other = nullptr;
    glm::vec3 ownCenter{0.0f}; // centres of mass the frames were set for
    glm::vec3 otherCenter{0.0f};
    bool hasFrames = false;
    Pose frameOwn;   // in the own body's pivot frame
    Pose frameOther; // in the connected body's pivot frame, or the world
};

} // namespace engine::physics_detail
