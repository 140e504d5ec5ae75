/*
 * Plays collect particles from a pool that Awake builds, so GetParticle must not be called before
 * Awake.
 */
#include "game/services/VFXPool.h"

namespace Common {

void VFXPool::Awake()
{
    Singleton::Awake();
    _particlesPool.emplace(*_collectParticleTemplate, INITIAL_PARTICLE_COUNT, &GetTransform(), true);
}

void VFXPool::GetParticle(glm::vec3 spawnPointPosition)
{
    _particlesPool->GetFreeElement().Play(spawnPointPosition);
}

} // namespace Common
