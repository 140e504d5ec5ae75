/*
 * Builds a Bullet sphere and computes its volume from the same scaled radius, so that shape and
 * volume agree.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps the sphere from shrinking to nothing when the radius or the whole scale is zero.
constexpr float MIN_RADIUS = 1e-4f;

float ScaledRadius(float radius, glm::vec3 scale)
{
    // Signs are dropped, so mirrored scales work: radius 0.5 with scale (1, -3, 2) gives 0.5 * 3 =
    // 1.5.
    return std::max(std::abs(radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}), MIN_RADIUS);
}
} // namespace

void SphereCollider::Reflect(Fields<SphereCollider>& fields)
{
    fields.Base<Collider>().Field("_radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(glm::vec3 scale) const
{
    return std::make_unique<btSphereShape>(ScaledRadius(_radius, scale));
}

float SphereCollider::Volume(glm::vec3 scale) const
{
    const float radius = ScaledRadius(_radius, scale);
    return 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
}

} // namespace engine
