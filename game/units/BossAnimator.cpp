/*
 * Plays the boss's attack and hit reactions through state machine parameters, and its death by
 * disabling the machine.
 */
#include "game/units/BossAnimator.h"

namespace Animators {

int BossAnimator::GetHitId()
{
    static const int id = engine::Animator::StringToHash("GetHit");
    return id;
}

int BossAnimator::GetHitMirrorId()
{
    static const int id = engine::Animator::StringToHash("GetHitMirror");
    return id;
}

void BossAnimator::PlayAttack()
{
    StateMachine().SetTrigger(AttackId());
}

void BossAnimator::PlayDie()
{
    StateMachine().SetEnabled(false);
}

void BossAnimator::PlayGetHit()
{
    // Successive hits send true, false, true. The flag is set before the trigger so the transition
    // sees the new side.
    _getHitMirror = !_getHitMirror;
    StateMachine().SetBool(GetHitMirrorId(), _getHitMirror);
    StateMachine().SetTrigger(GetHitId());
}

} // namespace Animators
