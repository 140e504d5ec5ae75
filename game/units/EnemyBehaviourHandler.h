#pragma once

#include "game/units/EnemyUnitData.h"
#include "game/units/UnitBehaviourHandler.h"

namespace Behavior {

// The machine of enemies and the boss: the base kinds plus the attack and the death.
class EnemyBehaviourHandler : public UnitBehaviourHandler
{
public:
    EnemyBehaviourHandler(Unit::BaseUnitData& baseUnitData, Unit::EnemyUnitData& enemyUnitData)
        : UnitBehaviourHandler(baseUnitData), _enemyUnitData(enemyUnitData)
    {
    }

    void InitBehaviors() override;
    void SetAttackBehavior();
    // Does nothing while already dying, so a second death request does not repeat the death.
    void SetDeathBehavior();

private:
    Unit::EnemyUnitData& _enemyUnitData;
};

} // namespace Behavior
