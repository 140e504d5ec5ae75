#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/units/IPlayerAura.h"
#include "game/units/Power.h"

#include <vector>

namespace Gameplay {

// An aura of particles around the player whose level follows its power: four effects from weakest to strongest.
// At 10 or below nothing changes, so an aura once earned stays while the power falls.
class PlayerAura : public engine::Behaviour, public Unit::IPlayerAura
{
public:
    static constexpr int AURA_COUNT = 4;

    static void Reflect(engine::Fields<PlayerAura>& f);

    // The effect a power shows: -1 for none (10 or below), else 0 to 3.
    static int AuraIndexFor(float power);

    void Awake() override;
    // Every effect starts stopped.
    void Start() override;
    void OnDestroy() override;

    void CheckAuraDisplay();
    // Stops all, then plays the one at `particleIndex` from its start.
    void EnableParticle(int particleIndex);
    void DisableAllParticles() override;

private:
    engine::Ref<Unit::Power> _powerHandler;
    std::vector<engine::Ref<engine::ParticleSystem>> _auraParticle;
};

} // namespace Gameplay
