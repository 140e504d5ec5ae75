#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Unit {
class BossUnit;
}

namespace Gameplay {

// Draws the boss as a giant, the stronger the taller. Only the drawing grows: the collider, the ragdoll, the
// punches and the flight stay those of the authored body, so a finale plays out exactly as it would at any size.
// The giant stands on the ground about its feet; once knocked out it is drawn about the ground under its body,
// and in the air as much higher as its standing hips are, so it flies and lands where the body does.
class BossLook : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossLook>&) {}

    // Height against a runner's: a boss of SMALL_POWER or less is SMALLEST, each doubling of power adds
    // PER_DOUBLING, up to LARGEST.
    static constexpr float SMALLEST = 1.7f;
    static constexpr float LARGEST = 2.8f;
    static constexpr float SMALL_POWER = 40.0f;
    static constexpr float PER_DOUBLING = 0.55f;
    static float DrawnHeight(float power);
    // The top of a runner's head, metres.
    static constexpr float RUNNER_HEIGHT = 1.8f;
    // Seconds over which a knocked-out body's drawing moves from its feet to its middle.
    static constexpr float KNOCK_OUT_BLEND = 0.3f;

    void Start() override;
    void LateUpdate() override;

    // The drawn size over the authored body's.
    float Growth() const { return _growth; }

private:
    void Grow();

    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<engine::Transform> _body;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
    float _growth = 1.0f;
    float _authoredHeight = 1.0f;
    float _standingBody = 1.0f;
    bool _knockedOut = false;
    float _sinceKnockOut = 0.0f;
    glm::vec3 _bodyOverFeet{0.0f};
};

} // namespace Gameplay
