#pragma once

#include "game/units/BaseAnimator.h"

namespace Animators {

// The enemy's driver: "Attack" plays its swing; dying switches the state machine off so the ragdoll owns the
// bones, and later requests on it have no visible effect.
class EnemyAnimator : public BaseAnimator
{
public:
    static void Reflect(engine::Fields<EnemyAnimator>& f) { f.Base<BaseAnimator>(); }

    void PlayAttack() override;
    void PlayDie() override;
};

} // namespace Animators
