/*
 * Turns a radius, a whole height and an axis number into a Bullet capsule and its volume. Both
 * results go through Scaled, so shape and mass distribution agree on the same dimensions; the
 * setters store raw values and mark the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float MIN_RADIUS = 1e-4f;
}

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& fields)
{
    fields.Base<Collider>()
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction)
{
    _direction = direction;
    ShapeChanged();
}

std::pair<float, float> CapsuleCollider::Scaled(glm::vec3 scale) const
{
    const int axis = std::clamp(_direction, 0, 2);
    const glm::vec3 size = glm::abs(scale);
    // The caps must stay round, so the larger of the two cross scales wins. With the default sizes
    // and scale (1, 2, 3), the radius is 0.5 * 3 = 1.5 and the cylinder 2 * 2 - 3 = 1.
    const float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    const float radius = std::max(std::abs(_radius) * across, MIN_RADIUS);
    const float cylinder = std::max(std::abs(_height) * size[axis] - 2.0f * radius, 0.0f);
    return {radius, cylinder};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(glm::vec3 scale) const
{
    const auto [radius, cylinder] = Scaled(scale);
    switch (std::clamp(_direction, 0, 2)) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

float CapsuleCollider::Volume(glm::vec3 scale) const
{
    const auto [radius, cylinder] = Scaled(scale);
    // Cylinder plus the two caps, which together make one full sphere.
    return glm::pi<float>() * radius * radius * (cylinder + 4.0f / 3.0f * radius);
}

} // namespace engine
