#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Rope.h"
#include "game/units/Bubble.h"

namespace Gameplay {

// The captive of a story scene: tied up and crying for help until the boss is beaten, then freed.
class Serane : public engine::Behaviour
{
public:
    static constexpr float CRY_BUBBLE_DELAY = 0.5f;
    // Seconds from standing up to the smile.
    static constexpr float SMILE_DELAY = 2.0f;

    static void Reflect(engine::Fields<Serane>& f);

    // "HELP ME!" after CRY_BUBBLE_DELAY.
    void ShowCryBubble();
    void HideBubble();
    // Drops the rope and stands up; the smile follows SMILE_DELAY later.
    void CelebrateWin();

private:
    static int StandUpId();
    engine::Routine DelayedParticle();

    engine::Ref<engine::ParticleSystem> _smile;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Rope> _rope;
    engine::Ref<Unit::Bubble> _bubble;
};

} // namespace Gameplay
