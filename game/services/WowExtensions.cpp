/*
 * Provides stateless helpers for random values, ground-plane areas, distances, turning and
 * removing children. The squared-distance overloads all end in the one taking two vectors. The
 * turning helpers get their goal from LookRotation; the soft ones then move toward it through
 * Nlerp by a share that depends on the frame time.
 */
#include "game/services/WowExtensions.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace Extensions {

int WowExtensions::RandomValue(glm::ivec2 r, bool includeMax)
{
    return includeMax ? engine::Random::RangeInclusive(r.x, r.y) : engine::Random::Range(r.x, r.y);
}

float WowExtensions::RandomValue(glm::vec2 r)
{
    return engine::Random::Range(r.x, r.y);
}

glm::vec3 WowExtensions::GenerateRandomPosition(glm::vec3 centre, float borderX, float borderZ)
{
    // The borders are full side lengths, so half goes each way: centre x 10 with borderX 4 gives x
    // from 8 to 12.
    const float dx = engine::Random::Range(-borderX / 2.0f, borderX / 2.0f);
    const float dz = engine::Random::Range(-borderZ / 2.0f, borderZ / 2.0f);
    return {centre.x + dx, centre.y, centre.z + dz};
}

bool WowExtensions::IsIntersection(glm::vec3 p, glm::vec3 centre, float borderX, float borderZ)
{
    const bool insideX = centre.x - borderX / 2.0f <= p.x && p.x <= centre.x + borderX / 2.0f;
    const bool insideZ = centre.z - borderZ / 2.0f <= p.z && p.z <= centre.z + borderZ / 2.0f;
    return insideX && insideZ;
}

float WowExtensions::DistanceTo(const engine::Transform& a, const engine::Transform& b)
{
    return glm::distance(a.Position(), b.Position());
}

float WowExtensions::DistanceTo(const engine::Transform& a, glm::vec3 b)
{
    return glm::distance(a.Position(), b);
}

float WowExtensions::SqrDistanceTo(const engine::Component& a, const engine::Transform& b)
{
    return SqrDistanceTo(a.GetTransform().Position(), b.Position());
}

float WowExtensions::SqrDistanceTo(const engine::Component& a, glm::vec3 b)
{
    return SqrDistanceTo(a.GetTransform().Position(), b);
}

float WowExtensions::SqrDistanceTo(glm::vec3 a, const engine::Transform& b)
{
    return SqrDistanceTo(a, b.Position());
}

float WowExtensions::SqrDistanceTo(glm::vec3 a, glm::vec3 b)
{
    // No square root is taken, so compare the result with a squared limit: 25 for a range of 5.
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

glm::quat WowExtensions::LookRotation(glm::vec3 direction)
{
    // The test is on the squared length, so directions shorter than about 1e-6 count as zero; they
    // have no usable heading.
    if (glm::dot(direction, direction) < 1e-12f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return engine::Transform::LookRotation(direction, glm::vec3(0.0f, 1.0f, 0.0f));
}

void WowExtensions::HorizontalLookAt(engine::Transform& self, glm::vec3 target)
{
    // Dropping Y keeps the object level. A target straight above or below leaves a zero direction,
    // which sets the neutral rotation rather than keeping the current one.
    self.SetRotation(LookRotation(XZOnly(target - self.Position())));
}

void WowExtensions::HorizontalSoftLookAt(engine::Transform& self, glm::vec3 target, float rotationSpeed)
{
    const glm::quat goal = LookRotation(XZOnly(target - self.Position()));
    // A frame of 0.02 s at speed 5 gives t = 0.1, a tenth of the turn that remains, so the turning
    // slows near the goal. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(static_cast<float>(engine::Time::DeltaTime()) * rotationSpeed, 0.0f, 1.0f);
    self.SetRotation(Nlerp(self.Rotation(), goal, t));
}

void WowExtensions::SoftLookAt(engine::Transform& self, glm::vec3 target, float rotationSpeed)
{
    const glm::quat goal = LookRotation(target - self.Position());
    const float t = std::clamp(static_cast<float>(engine::Time::DeltaTime()) * rotationSpeed, 0.0f, 1.0f);
    self.SetRotation(Nlerp(self.Rotation(), goal, t));
    // Read back after the blend is applied, so that pitch and yaw keep their new values and only
    // the roll is cleared.
    const glm::vec3 euler = self.LocalEulerAngles();
    self.SetLocalEulerAngles(glm::vec3(euler.x, euler.y, 0.0f));
}

glm::quat WowExtensions::Nlerp(glm::quat from, glm::quat to, float t)
{
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative takes the shorter way, and also keeps the mix away from zero length, where it could
    // not be normalised.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    const glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                          from.z + (to.z - from.z) * t);
    return glm::normalize(mixed);
}

void WowExtensions::DestroyChildren(engine::Transform& parent, bool immediate)
{
    // A copy: immediate destruction takes children out of the list as it goes.
    const std::vector<engine::Transform*> children = parent.Children();
    if (immediate) {
        for (size_t i = children.size(); i-- > 0;) {
            // Tweens are killed before the object goes, so that none is left driving a destroyed
            // transform.
            engine::Tweens::Kill(*children[i]);
            engine::Object::DestroyImmediate(&children[i]->GetGameObject());
        }
        return;
    }
    for (engine::Transform* child : children) {
        engine::Tweens::Kill(*child);
        engine::Object::Destroy(&child->GetGameObject());
    }
}

bool WowExtensions::IsClickingOnUI()
{
    return engine::EventSystem::IsPointerOverInterface();
}

} // namespace Extensions
