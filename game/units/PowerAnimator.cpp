/*
 * Turns idle and win requests into Animator triggers on the component found by Awake, which must
 * therefore run before either request.
 */
#include "game/units/PowerAnimator.h"

#include "game/units/AnimationEventHandler.h"

namespace Animators {

int PowerAnimator::IdleId()
{
    // The static keeps the hash, so the name is hashed on the first call only.
    static const int id = engine::Animator::StringToHash("Idle");
    return id;
}

int PowerAnimator::WinId()
{
    static const int id = engine::Animator::StringToHash("Win");
    return id;
}

void PowerAnimator::Awake()
{
    _animator.Reset(GetComponent<engine::Animator>());
    _animationEventHandler.Reset(GetComponent<AnimationEventHandler>());
}

void PowerAnimator::PlayIdle()
{
    _animator->SetTrigger(IdleId());
    if (engine::GameObject* weapon = _weapon.Get())
        weapon->SetActive(false);
}

void PowerAnimator::PlayWin()
{
    _animator->SetTrigger(WinId());
}

} // namespace Animators
