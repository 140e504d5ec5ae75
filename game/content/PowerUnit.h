#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/Bubble.h"
#include "game/units/PowerAnimator.h"

namespace Gameplay {

// The companion of a story scene: a small fighter with a plea bubble and a boast bubble.
class PowerUnit : public engine::Behaviour
{
public:
    static constexpr float BUBBLE_DELAY = 0.5f;

    static void Reflect(engine::Fields<PowerUnit>& f);

    // "HELP ME!" in the plea bubble after BUBBLE_DELAY.
    void ShowHelpBubble();
    // "GOOD BOY" in the boast bubble after BUBBLE_DELAY.
    void ShowBoastBubble();
    // Shrinks the plea bubble away.
    void HideBubble();
    // Stops fighting and puts the weapon away.
    void Idle();
    // The boast bubble, and the cheer at once.
    void Win();

    // The relay of the companion's clips: its punches land through OnPunchEvent.
    Animators::AnimationEventHandler& AnimationEventHandler() const;

private:
    engine::Ref<Animators::PowerAnimator> _powerAnimator;
    engine::Ref<Unit::Bubble> _bubble1;
    engine::Ref<Unit::Bubble> _bubble2;
};

} // namespace Gameplay
