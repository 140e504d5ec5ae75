/*
 * Drives the run, win and idle animations through a Run flag and a Win trigger. Awake has to come
 * first, because the Play methods use the reference it fills.
 */
#include "game/units/BaseAnimator.h"

#include "game/units/AnimationEventHandler.h"

namespace Animators {

int BaseAnimator::RunId()
{
    static const int id = engine::Animator::StringToHash("Run");
    return id;
}

int BaseAnimator::AttackId()
{
    static const int id = engine::Animator::StringToHash("Attack");
    return id;
}

int BaseAnimator::WinId()
{
    static const int id = engine::Animator::StringToHash("Win");
    return id;
}

void BaseAnimator::Awake()
{
    _animator.Reset(GetComponent<engine::Animator>());
    _animationEventHandler.Reset(GetComponent<AnimationEventHandler>());
}

void BaseAnimator::PlayRun()
{
    StateMachine().SetBool(RunId(), true);
}

void BaseAnimator::PlayWin()
{
    // Run stays set until cleared, so it is lowered before the win trigger fires.
    StateMachine().SetBool(RunId(), false);
    StateMachine().SetTrigger(WinId());
}

void BaseAnimator::PlayIdle()
{
    StateMachine().SetBool(RunId(), false);
}

} // namespace Animators
