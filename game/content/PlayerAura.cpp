/*
 * Turns power changes into one playing particle effect. The power's change event leads to
 * CheckAuraDisplay, which maps the current power to an index and lets EnableParticle swap the
 * effects. The handler is added in Awake and removed in OnDestroy.
 */
#include "game/content/PlayerAura.h"

#include "engine/core/Log.h"

namespace Gameplay {

void PlayerAura::Reflect(engine::Fields<PlayerAura>& f)
{
    f.Field("_powerHandler", &PlayerAura::_powerHandler).Field("_auraParticle", &PlayerAura::_auraParticle);
}

// Upper bounds are inclusive: 20 still gives 0, while 20.5 gives 1 and 70.5 gives 3.
int PlayerAura::AuraIndexFor(float power)
{
    if (power <= 10.0f)
        return -1;
    if (power <= 20.0f)
        return 0;
    if (power <= 40.0f)
        return 1;
    if (power <= 70.0f)
        return 2;
    return 3;
}

void PlayerAura::Awake()
{
    // A wrong count is only logged; EnableParticle's range check keeps a short list from being
    // read past its end.
    if (_auraParticle.size() != AURA_COUNT)
        engine::Log::Error("The aura on {} has {} effects instead of {}.", GetGameObject().Path(), _auraParticle.size(),
                           AURA_COUNT);
    if (Unit::Power* power = _powerHandler.Get())
        power->OnPowerValueChangedEvent += engine::Bind(this, &PlayerAura::CheckAuraDisplay);
}

void PlayerAura::Start()
{
    DisableAllParticles();
}

void PlayerAura::OnDestroy()
{
    if (Unit::Power* power = _powerHandler.Get())
        power->OnPowerValueChangedEvent -= engine::Bind(this, &PlayerAura::CheckAuraDisplay);
}

void PlayerAura::CheckAuraDisplay()
{
    const int index = AuraIndexFor(_powerHandler->CurrentPowerValue());
    // A power of 10 or below leaves the playing effect alone, so 15 falling to 8 keeps effect 0,
    // but 25 falling to 15 goes from 1 back to 0.
    if (index >= 0)
        EnableParticle(index);
}

void PlayerAura::EnableParticle(int particleIndex)
{
    DisableAllParticles();
    if (particleIndex < 0 || static_cast<size_t>(particleIndex) >= _auraParticle.size())
        return;
    if (engine::ParticleSystem* particle = _auraParticle[static_cast<size_t>(particleIndex)].Get())
        particle->Play();
}

void PlayerAura::DisableAllParticles()
{
    for (const engine::Ref<engine::ParticleSystem>& particle : _auraParticle)
        if (engine::ParticleSystem* live = particle.Get())
            live->Stop();
}

} // namespace Gameplay
