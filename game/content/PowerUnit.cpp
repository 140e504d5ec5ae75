/*
 * Passes each scene cue straight on to one of two bubbles or to the animator, keeping no state of
 * its own. The three references are reflected fields and are used without a null check, so they
 * must be set before any cue is called.
 */
#include "game/content/PowerUnit.h"

#include <stdexcept>

namespace Gameplay {

void PowerUnit::Reflect(engine::Fields<PowerUnit>& f)
{
    f.Field("_powerAnimator", &PowerUnit::_powerAnimator)
        .Field("_bubble1", &PowerUnit::_bubble1)
        .Field("_bubble2", &PowerUnit::_bubble2);
}

void PowerUnit::ShowHelpBubble()
{
    _bubble1->EnableBubble(true, "HELP ME!", BUBBLE_DELAY);
}

void PowerUnit::ShowBoastBubble()
{
    _bubble2->EnableBubble(true, "GOOD BOY", BUBBLE_DELAY);
}

void PowerUnit::HideBubble()
{
    _bubble1->EnableBubble(false);
}

void PowerUnit::Idle()
{
    _powerAnimator->PlayIdle();
}

void PowerUnit::Win()
{
    ShowBoastBubble();
    _powerAnimator->PlayWin();
}

Animators::AnimationEventHandler& PowerUnit::AnimationEventHandler() const
{
    Animators::AnimationEventHandler* relay = _powerAnimator->GetAnimationEventHandler();
    // The method returns a reference, so a missing relay has to surface here as an exception;
    // callers get no null to test for.
    if (!relay)
        throw std::logic_error("The companion's animator has no animation event relay.");
    return *relay;
}

} // namespace Gameplay
