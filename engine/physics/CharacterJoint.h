#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Rigidbody;

namespace physics_detail {
struct JointState;
}

// Links the body on this object to `connectedBody` (or to its place in the world when unset) at `anchor`, letting
// it twist about `axis` between the low and high twist limits and swing about `swingAxis` (swing 1) and the axis
// at right angles to both (swing 2) up to the swing limits. Angles in degrees; anchor and axes in this object's
// local space. The rest pose is the pose of both bodies when the joint first takes hold. Linked bodies do not
// collide with each other.
class CharacterJoint : public Component
{
public:
    CharacterJoint();
    ~CharacterJoint() override;
    static void Reflect(Fields<CharacterJoint>& fields);

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(glm::vec3 anchor);
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(glm::vec3 axis);
    glm::vec3 SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(glm::vec3 axis);
    float LowTwistLimit() const { return _lowTwistLimit; }
    float HighTwistLimit() const { return _highTwistLimit; }
    void SetTwistLimits(float low, float high);
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    void SetSwingLimits(float swing1, float swing2);

    void OnEnable() override;
    void OnDisable() override;

    // Physics-world bookkeeping; not for game code.
    physics_detail::JointState& State() const { return *_state; }

private:
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    glm::vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _lowTwistLimit = -20.0f;
    float _highTwistLimit = 70.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
    std::unique_ptr<physics_detail::JointState> _state;
};

} // namespace engine
