#pragma once

#include "game/units/BaseBehavior.h"
#include "game/units/EnemyUnitData.h"

namespace Behavior {

// Attacking: plays the swing and turns the unit toward the player it met, about the vertical axis only.
class EnemyAttackBehavior : public BaseBehavior
{
public:
    EnemyAttackBehavior(Unit::BaseUnitData& baseUnitData, Unit::EnemyUnitData& enemyUnitData)
        : BaseBehavior(baseUnitData), _enemyUnitData(enemyUnitData)
    {
    }

    void Enter() override;
    // Slerps the root toward facing the player by the frame time as fraction; without a player it does nothing.
    void Tick() override;
    void PhysicsTick() override {}
    void Exit() override {}

private:
    Unit::EnemyUnitData& _enemyUnitData;
};

} // namespace Behavior
