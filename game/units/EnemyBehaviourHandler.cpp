/*
 * Adds the attack and death behaviours to the base set and switches to them on request.
 */
#include "game/units/EnemyBehaviourHandler.h"

#include "game/units/EnemyAttackBehavior.h"
#include "game/units/EnemyDeathBehavior.h"

namespace Behavior {

void EnemyBehaviourHandler::InitBehaviors()
{
    UnitBehaviourHandler::InitBehaviors();
    // Both behaviours hold the unit's data by reference, so a player met later is visible to them.
    Register<EnemyAttackBehavior>(BaseUnitData, _enemyUnitData);
    Register<EnemyDeathBehavior>(BaseUnitData, _enemyUnitData);
}

void EnemyBehaviourHandler::SetAttackBehavior()
{
    SetBehavior<EnemyAttackBehavior>();
}

void EnemyBehaviourHandler::SetDeathBehavior()
{
    if (IsCurrent<EnemyDeathBehavior>())
        return;
    SetBehavior<EnemyDeathBehavior>();
}

} // namespace Behavior
