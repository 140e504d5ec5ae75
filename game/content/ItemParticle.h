#pragma once

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/ICollectParticle.h"

namespace CollectMechanics {

// The pooled collect burst. Its particle system must switch the object off when it stops, which hands the effect
// back to the pool.
class ItemParticle : public engine::Behaviour, public Common::ICollectParticle
{
public:
    void Awake() override;
    void Play(glm::vec3 playPosition) override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

} // namespace CollectMechanics
