#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/units/Bubble.h"

namespace Gameplay {

// The story character who waits at the finish and calls the player over.
class FlirtingSerane : public engine::Behaviour
{
public:
    static constexpr float FLIRTING_BUBBLE_DELAY = 0.5f;
    static constexpr float HORNY_BUBBLE_DELAY = 0.2f;

    static void Reflect(engine::Fields<FlirtingSerane>& f) { f.Field("_bubble", &FlirtingSerane::_bubble); }

    // "GOOD BOY" after FLIRTING_BUBBLE_DELAY.
    void ShowFlirtingBubble();
    // "COME HERE, GOOD BOY" after HORNY_BUBBLE_DELAY.
    void ShowHornyBubble();
    void HideBubble();

private:
    engine::Ref<Unit::Bubble> _bubble;
};

} // namespace Gameplay
