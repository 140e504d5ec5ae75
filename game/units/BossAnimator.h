#pragma once

#include "game/units/BaseAnimator.h"

namespace Animators {

// The boss's driver. Hit reactions alternate between a plain and a mirrored clip, so consecutive flinches
// mirror each other.
class BossAnimator : public BaseAnimator
{
public:
    static void Reflect(engine::Fields<BossAnimator>& f) { f.Base<BaseAnimator>(); }

    void PlayAttack() override;
    // Switches the state machine off: the ragdoll moves the skeleton from here on.
    void PlayDie() override;
    // Flips the mirror flag (the first hit sets it true), then fires "GetHit".
    void PlayGetHit();

    bool GetHitMirror() const { return _getHitMirror; }

private:
    static int GetHitId();
    static int GetHitMirrorId();

    bool _getHitMirror = false;
};

} // namespace Animators
