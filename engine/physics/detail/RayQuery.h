#pragma once

// Ray queries against the Bullet world. Internal to engine/physics.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletState.h"

#include <optional>

namespace engine::physics_detail {

// The first collider on a layer in layerMask along the ray within maxDistance; triggers only when hitTriggers.
std::optional<RaycastHit> CastRay(const btCollisionWorld& world, glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance, uint32_t layerMask, bool hitTriggers);

} // namespace engine::physics_detail
