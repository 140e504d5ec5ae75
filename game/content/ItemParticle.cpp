/*
 * Moves its object to the requested position and starts the particle system found on waking.
 * Without one, Play still moves the object but shows nothing.
 */
#include "game/content/ItemParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace CollectMechanics {

void ItemParticle::Awake()
{
    _particleSystem.Reset(GetComponent<engine::ParticleSystem>());
    if (!_particleSystem)
        engine::Log::Error("{}: an ItemParticle needs a ParticleSystem on its object", GetGameObject().Path());
}

void ItemParticle::Play(glm::vec3 playPosition)
{
    GetTransform().SetPosition(playPosition);
    if (engine::ParticleSystem* particles = _particleSystem.Get())
        particles->Play();
}

} // namespace CollectMechanics
