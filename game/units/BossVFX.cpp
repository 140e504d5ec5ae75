/*
 * Plays the assigned particle system whenever the boss on the same object raises its hit event;
 * Awake makes that link.
 */
#include "game/units/BossVFX.h"

#include "engine/core/GameObject.h"
#include "game/units/BossUnit.h"

namespace Unit {

void BossVFX::Awake()
{
    _boss.Reset(GetComponent<BossUnit>());
    if (BossUnit* boss = _boss.Get())
        boss->OnGetHitEvent += engine::Bind(this, &BossVFX::PlayHitParticle);
}

void BossVFX::PlayHitParticle()
{
    if (engine::ParticleSystem* particle = _hitPaticle.Get())
        particle->Play();
}

} // namespace Unit
