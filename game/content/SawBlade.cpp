#include "game/content/SawBlade.h"

#include "engine/animation/Ragdoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/units/BaseUnit.h"
#include "game/units/PlayerUnit.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Gameplay {

namespace {

// A moving body as the blades see it: a column of `radius` from `low` to `high` around `centre`.
struct Body
{
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
};

// The height of a standing body, and the upward share of a throw.
constexpr float TALL = 1.7f;
constexpr float LIFT = 0.5f;

// A bone or loose part with no capsule of its own.
constexpr float PART_RADIUS = 0.15f;

// Every body physics moves this frame (units running, ragdoll bones flying). Gathered once a frame for all saws:
// a level has many of them and few bodies.
const std::vector<Body>& MovingBodies()
{
    static const engine::Runtime* runtime = nullptr;
    static int64_t frame = -1;
    static std::vector<Body> bodies;
    if (runtime == &engine::Runtime::Current() && frame == engine::Time::FrameCount())
        return bodies;
    runtime = &engine::Runtime::Current();
    frame = engine::Time::FrameCount();
    bodies.clear();
    for (const engine::Rigidbody* rigidbody : engine::PhysicsWorld::Current().Bodies()) {
        if (rigidbody->IsKinematic())
            continue;
        // A dead unit's own capsule stays where it fell, unseen: its ragdoll bones are what is drawn.
        if (const auto* unit = rigidbody->GetComponent<Unit::BaseUnit>(); unit && !unit->IsAlive())
            continue;
        const glm::vec3 at = rigidbody->GetTransform().Position();
        if (const auto* capsule = rigidbody->GetComponent<engine::CapsuleCollider>()) {
            const float lift = capsule->Center().y;
            const float half = capsule->Height() * 0.5f;
            bodies.push_back({at, capsule->Radius(), at.y + lift - half, at.y + lift + half});
        } else {
            bodies.push_back({at, PART_RADIUS, at.y - PART_RADIUS, at.y + PART_RADIUS});
        }
    }
    return bodies;
}

} // namespace

void SawBlade::Reflect(engine::Fields<SawBlade>& f)
{
    f.Field("_mount", &SawBlade::_mount)
        .Field("_halfWidth", &SawBlade::_halfWidth)
        .Field("_halfDepth", &SawBlade::_halfDepth)
        .Field("_bladeTop", &SawBlade::_bladeTop)
        .Field("_sinkDepth", &SawBlade::_sinkDepth)
        .Field("_warning", &SawBlade::_warning)
        .Field("_riseSpeed", &SawBlade::_riseSpeed)
        .Field("_throwSpeed", &SawBlade::_throwSpeed);
}

float SawBlade::Clearance() const
{
    const engine::Transform* mount = _mount.Get();
    const engine::Transform* frame = mount ? mount->Parent() : nullptr;
    if (!frame)
        return std::numeric_limits<float>::max();
    float nearest = std::numeric_limits<float>::max();
    for (const Body& body : MovingBodies()) {
        const glm::vec3 local = frame->InverseTransformPoint(body.centre);
        const float lowLocal = body.low - body.centre.y + local.y;
        if (lowLocal > _bladeTop)
            continue;
        const float dx = std::max(std::abs(local.x) - _halfWidth, 0.0f);
        const float dz = std::max(std::abs(local.z) - _halfDepth, 0.0f);
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz) - body.radius);
    }
    return nearest;
}

void SawBlade::Start()
{
    engine::Transform* mount = _mount.Get();
    if (!mount || GetTransform().Position().x <= 0.0f)
        return;
    glm::vec3 angles = mount->LocalEulerAngles();
    angles.y = -angles.y;
    mount->SetLocalEulerAngles(angles);
}

void SawBlade::LateUpdate()
{
    engine::Transform* mount = _mount.Get();
    if (!mount)
        return;
    // Fully down by the time a footprint meets the blade's; a body always comes on over a few frames.
    const float needed = std::clamp(1.0f - Clearance() / _warning, 0.0f, 1.0f) * _sinkDepth;
    const float rise = static_cast<float>(engine::Time::DeltaTime()) * _riseSpeed;
    const float sunk = std::max(needed, _sunk - rise);
    if (sunk == _sunk)
        return;
    _sunk = sunk;
    glm::vec3 position = mount->LocalPosition();
    position.y = -_sunk;
    mount->SetLocalPosition(position);
}

void SawBlade::OnCut(Unit::PlayerUnit& player, bool killed)
{
    if (!killed)
        return;
    engine::Transform* model = player.BaseUnitData().ModelTransform.Get();
    auto* ragdoll = model ? model->GetGameObject().GetComponent<engine::Ragdoll>() : nullptr;
    if (!ragdoll || ragdoll->IsRagdoll())
        return;
    // Torn off the blade the way the player came, the whole body at once so no part stays behind on the saw; the
    // higher a part, the harder it is thrown, so the body tips over backwards.
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 at = player.GetTransform().Position();
    glm::vec3 away(at.x - from.x, 0.0f, at.z - from.z);
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
    ragdoll->SetRagdoll(true);
    for (const engine::Ref<engine::Rigidbody>& bone : ragdoll->Bodies())
        if (engine::Rigidbody* body = bone.Get()) {
            const float height = std::clamp((body->GetTransform().Position().y - at.y) / TALL, 0.0f, 1.0f);
            const glm::vec3 velocity = (away * (0.2f + height) + glm::vec3(0.0f, LIFT, 0.0f)) * _throwSpeed;
            body->AddForce(velocity, engine::ForceMode::VelocityChange);
        }
}

} // namespace Gameplay
