/*
 * Asks the unit's driver for its win animation; without a driver nothing plays.
 */
#include "game/units/WinBehavior.h"

#include "game/units/BaseAnimator.h"

namespace Behavior {

void WinBehavior::Enter()
{
    if (Animators::BaseAnimator* driver = BaseUnitData.BaseAnimator.Get())
        driver->PlayWin();
}

} // namespace Behavior
