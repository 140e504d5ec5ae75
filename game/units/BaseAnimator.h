#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Animators {

class AnimationEventHandler;

// A unit's animation driver: the only code that knows its state machine's parameter names. It sits on the
// animated model, next to the Animator and the AnimationEventHandler.
class BaseAnimator : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BaseAnimator>&) {}

    // Takes the state machine and the event relay of this object.
    void Awake() override;

    virtual void PlayRun();
    virtual void PlayAttack() = 0;
    virtual void PlayWin();
    virtual void PlayIdle();
    virtual void PlayDie() = 0;

    engine::Animator* GetAnimator() const { return _animator.Get(); }
    AnimationEventHandler* GetAnimationEventHandler() const { return _animationEventHandler.Get(); }

protected:
    static int RunId();
    static int AttackId();
    static int WinId();

    engine::Animator& StateMachine() const { return *_animator; }

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimationEventHandler> _animationEventHandler;
};

} // namespace Animators
