/*
 * Adds the death kind after the base kinds, so the machine is already idling when death becomes
 * available.
 */
#include "game/units/PlayerBehaviourHandler.h"

#include "game/units/PlayerDeathBehavior.h"

namespace Behavior {

void PlayerBehaviourHandler::InitBehaviors()
{
    UnitBehaviourHandler::InitBehaviors();
    Register<PlayerDeathBehavior>(BaseUnitData);
}

void PlayerBehaviourHandler::SetDeathBehavior()
{
    SetBehavior<PlayerDeathBehavior>();
}

} // namespace Behavior
