/*
 * Starts the death animation once on entry; later ticks add nothing to it.
 */
#include "game/units/PlayerDeathBehavior.h"

#include "game/units/PlayerAnimator.h"

namespace Behavior {

void PlayerDeathBehavior::Enter()
{
    if (auto* driver = dynamic_cast<Animators::PlayerAnimator*>(BaseUnitData.BaseAnimator.Get()))
        driver->PlayDie();
}

} // namespace Behavior
