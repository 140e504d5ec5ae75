#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace Unit {

class BossUnit;

// The boss's hit effect: a particle burst at every hit. It lives and dies with the boss, so it never unsubscribes.
class BossVFX : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossVFX>& f) { f.Field("_hitPaticle", &BossVFX::_hitPaticle); }

    // Takes the boss on this object and listens to its hits.
    void Awake() override;
    void PlayHitParticle();

private:
    engine::Ref<engine::ParticleSystem> _hitPaticle;
    engine::Ref<BossUnit> _boss;
};

} // namespace Unit
