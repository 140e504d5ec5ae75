/*
 * Casts one ray through the Bullet world and turns the closest accepted hit into a RaycastHit.
 * RayCallback filters objects by kind and layer before their shapes are tested, and remembers
 * which child shape was struck. CastRay then uses that index to get from a body back to one of its
 * colliders.
 */
#include "engine/physics/detail/RayQuery.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

constexpr float MAX_RAY = 1e6f;

class RayCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), _layerMask(layerMask), _hitTriggers(hitTriggers)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* entry = static_cast<const ObjectEntry*>(object->getUserPointer());
        if (!entry || (entry->kind == ObjectKind::Trigger && !_hitTriggers))
            return false;
        // Replaces Bullet's own group and mask test: one bit shared between the object's group and
        // the ray's mask is enough.
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & _layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet reports only hits nearer than the closest so far, so the last index stored
        // belongs to the final hit.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int childIndex = -1;

private:
    uint32_t _layerMask;
    bool _hitTriggers;
};
} // namespace

std::optional<RaycastHit> CastRay(const btCollisionWorld& world, glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance, uint32_t layerMask, bool hitTriggers)
{
    const float length = glm::length(direction);
    // Guards the division by length below; the negated comparison also turns away a NaN distance.
    if (length < 1e-12f || !(maxDistance > 0.0f))
        return std::nullopt;
    // Keeps the end point finite when maxDistance is infinite.
    const float reach = std::min(maxDistance, MAX_RAY);
    const glm::vec3 end = origin + direction / length * reach;
    RayCallback callback(ToBt(origin), ToBt(end), layerMask, hitTriggers);
    world.rayTest(ToBt(origin), ToBt(end), callback);
    if (!callback.hasHit())
        return std::nullopt;
    const auto* entry = static_cast<const ObjectEntry*>(callback.m_collisionObject->getUserPointer());
    Collider* collider = entry->collider;
    if (entry->kind == ObjectKind::Body) {
        const ColliderList& solids = *entry->solids;
        // Relies on solids having the same order as the compound's children. A hit without an
        // index counts as child 0.
        const size_t index = callback.childIndex >= 0 ? static_cast<size_t>(callback.childIndex) : 0;
        collider = index < solids.size() ? solids[index] : nullptr;
    }
    if (!collider)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = collider;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction runs over the whole segment, so 0.25 of a reach of 40 gives 10, whatever the
    // length of direction.
    hit.distance = callback.m_closestHitFraction * reach;
    return hit;
}

} // namespace engine::physics_detail
