#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transform.h"

namespace Unit {

// Fight news for presentation only (the hit feedback): raised on the frame a punch lands, after the fight's own
// outcome is settled, with the model of the unit that punched and the unit it beat. Listeners must not change the
// fight.
struct FightEvents
{
    static engine::StaticEvent<engine::Transform&, engine::Transform&> OnPunchLanded;
};

} // namespace Unit
