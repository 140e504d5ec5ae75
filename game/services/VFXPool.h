#pragma once

#include "engine/core/Reflection.h"
#include "game/services/ICollectParticle.h"
#include "game/services/PoolMono.h"
#include "game/services/Singleton.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Common {

// The shared pool of collect particles: 10 copies made up front under this object, growing on demand.
class VFXPool : public Singleton<VFXPool>
{
public:
    static constexpr int INITIAL_PARTICLE_COUNT = 10;

    static void Reflect(engine::Fields<VFXPool>& fields)
    {
        fields.Field("_collectParticleTemplate", &VFXPool::_collectParticleTemplate);
    }

    void Awake() override;

    // Plays a free collect particle at a world position.
    void GetParticle(glm::vec3 spawnPointPosition);

private:
    // Set per object in the level assets.
    engine::Ref<ICollectParticle> _collectParticleTemplate;
    std::optional<PoolMono<ICollectParticle>> _particlesPool;
};

} // namespace Common
