#pragma once

#include "game/units/BaseAnimator.h"

namespace Animators {

// The player's driver. Punches play on the "AttackLayer" layer, faded in and out, so the body keeps running
// underneath; "LeftPunch" picks the fist and "BossAttack" holds the looping boss attack.
class PlayerAnimator : public BaseAnimator
{
public:
    static constexpr const char* ATTACK_LAYER = "AttackLayer";

    static void Reflect(engine::Fields<PlayerAnimator>& f)
    {
        f.Base<BaseAnimator>().Field("_layerTransitionTime", &PlayerAnimator::_layerTransitionTime);
    }

    // Base step, then StopAttack on the relay's OnFinishAttackEvent and the attack layer's index.
    void Awake() override;
    void OnDestroy() override;

    void PlayIdle() override;
    void PlayWin() override;
    // Fades the attack layer in, then sets "Attack". A fade still running is not stopped.
    void PlayAttack() override;
    void PlayAttack(bool leftPunch);
    void PlayDie() override;
    // Fades the attack layer out.
    void StopAttack();
    // The looping boss attack; PlayIdle or PlayWin ends it.
    void StartBossAttack();

    // Weight of the attack layer, 0 to 1.
    float AttackLayerWeight() const;
    void SetAttackLayerWeight(float weight);
    float LayerTransitionTime() const { return _layerTransitionTime; }

private:
    static int DieId();
    static int LeftPunchId();
    static int BossAttackId();
    void FadeAttackLayer(float to);

    // Seconds to fade the attack layer in or out.
    float _layerTransitionTime = 0.25f;
    int _attackLayerIndex = -1;
};

} // namespace Animators
