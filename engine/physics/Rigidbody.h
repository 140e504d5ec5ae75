#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/TweenTargets.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace engine {

namespace physics_detail {
struct BodyState;
}

// How AddForce and AddTorque change the motion: continuous modes act over one fixed step, the others at once;
// Force and Impulse depend on the mass (or inertia), Acceleration and VelocityChange do not.
enum class ForceMode
{
    Force,
    Acceleration,
    Impulse,
    VelocityChange
};

// Accepted in assets for compatibility; bodies are not interpolated.
enum class RigidbodyInterpolation
{
    None,
    Interpolate,
    Extrapolate
};

template <> struct EnumNames<RigidbodyInterpolation>
{
    static constexpr std::pair<const char*, RigidbodyInterpolation> names[] = {
        {"None", RigidbodyInterpolation::None},
        {"Interpolate", RigidbodyInterpolation::Interpolate},
        {"Extrapolate", RigidbodyInterpolation::Extrapolate}};
};

// A body simulated by the physics world. Colliders on its object and on child objects without a body of their own
// make up its shape. Changes made here take effect at the next physics step; the object's transform follows the
// body after every step, and moving the transform from game code teleports the body.
class Rigidbody : public Component, public IMovePosition
{
public:
    Rigidbody();
    ~Rigidbody() override;
    static void Reflect(Fields<Rigidbody>& fields);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular drag: the speed lost per second, as a rate (0 keeps it).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // A kinematic body is moved only by game code (MovePosition, its transform) and pushes dynamic bodies.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    // Per world axis: a frozen axis neither moves (position) nor turns (rotation) under physics.
    glm::bvec3 FreezePosition() const { return glm::bvec3(_freezePosition); }
    void SetFreezePosition(glm::bvec3 frozen);
    glm::bvec3 FreezeRotation() const { return glm::bvec3(_freezeRotation); }
    void SetFreezeRotation(glm::bvec3 frozen);

    // World velocity of the centre of mass, in units per second; zero for a kinematic body unless set.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    // World angular velocity in radians per second.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    // World-space force at the centre of mass, applied in the next step; ignored while kinematic.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // The body's pose (its object's pivot) in the physics world.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 WorldCenterOfMass() const;
    // A kinematic body moves to the target during the next step (pushing what is in the way); a dynamic body is
    // placed there at the start of the next step and keeps its velocity.
    void MovePosition(glm::vec3 position) override;
    void MoveRotation(glm::quat rotation);
    glm::vec3 CurrentPosition() const override { return Position(); }

    // Resting bodies sleep until something touches, moves or pushes them.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    // Physics-world bookkeeping; not for game code.
    physics_detail::BodyState& State() const { return *_state; }

private:
    void Changed();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    glm::ivec3 _freezePosition{0};
    glm::ivec3 _freezeRotation{0};
    RigidbodyInterpolation _interpolate = RigidbodyInterpolation::None;
    std::unique_ptr<physics_detail::BodyState> _state;
};

} // namespace engine
