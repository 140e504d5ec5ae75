/*
 * Shows and hides two fixed lines in one shared bubble, which must be assigned before any call
 * here.
 */
#include "game/content/FlirtingSerane.h"

namespace Gameplay {

void FlirtingSerane::ShowFlirtingBubble()
{
    _bubble->EnableBubble(true, "GOOD BOY", FLIRTING_BUBBLE_DELAY);
}

void FlirtingSerane::ShowHornyBubble()
{
    _bubble->EnableBubble(true, "COME HERE, GOOD BOY", HORNY_BUBBLE_DELAY);
}

void FlirtingSerane::HideBubble()
{
    _bubble->EnableBubble(false);
}

} // namespace Gameplay
