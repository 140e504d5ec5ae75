#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Animators {

class AnimationEventHandler;

// The companion's driver, on its animated model next to the Animator and the event relay. The companion only
// fights, idles (weapon put away) and cheers.
class PowerAnimator : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PowerAnimator>& f) { f.Field("_weapon", &PowerAnimator::_weapon); }

    // Takes the state machine and the event relay of this object.
    void Awake() override;

    // Fires "Idle" and hides the weapon.
    void PlayIdle();
    // Fires "Win".
    void PlayWin();

    AnimationEventHandler* GetAnimationEventHandler() const { return _animationEventHandler.Get(); }
    engine::GameObject* Weapon() const { return _weapon.Get(); }

private:
    static int IdleId();
    static int WinId();

    engine::Ref<engine::GameObject> _weapon;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimationEventHandler> _animationEventHandler;
};

} // namespace Animators
