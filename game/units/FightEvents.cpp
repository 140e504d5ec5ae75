/*
 * Defines the static punch event, one instance shared program-wide.
 */
#include "game/units/FightEvents.h"

namespace Unit {

engine::StaticEvent<engine::Transform&, engine::Transform&> FightEvents::OnPunchLanded;

} // namespace Unit
