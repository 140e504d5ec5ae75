/*
 * Builds a Bullet box and a volume from the edge lengths times the scale passed in. Resizing only
 * marks the shape as changed.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

namespace {
constexpr float MIN_EXTENT = 1e-4f;
// Bullet keeps a margin inside boxes; thin boxes get a thinner one.
constexpr float MARGIN = 0.04f;
} // namespace

void BoxCollider::Reflect(Fields<BoxCollider>& fields)
{
    fields.Base<Collider>().Field("_size", &BoxCollider::_size);
}

void BoxCollider::SetSize(glm::vec3 size)
{
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(glm::vec3 scale) const
{
    // Bullet takes half extents, and abs keeps mirrored scales valid: size 1 at scale -2 gives 1.
    const glm::vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, glm::vec3(MIN_EXTENT));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Half extents of 0.5 keep 0.04; a thinnest one of 0.02 lowers it to 0.005.
    shape->setMargin(std::min(MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
    return shape;
}

float BoxCollider::Volume(glm::vec3 scale) const
{
    const glm::vec3 size = glm::abs(_size * scale);
    return size.x * size.y * size.z;
}

} // namespace engine
