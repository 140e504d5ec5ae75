/*
 * Starts the idle animation on entry, or does nothing without an animator.
 */
#include "game/units/IdleBehavior.h"

#include "game/units/BaseAnimator.h"

namespace Behavior {

void IdleBehavior::Enter()
{
    if (Animators::BaseAnimator* driver = BaseUnitData.BaseAnimator.Get())
        driver->PlayIdle();
}

} // namespace Behavior
