#pragma once

#include "game/units/BaseBehavior.h"

namespace Behavior {

// The player knocked out: plays "Die" when the driver is the player's; a driver of another kind plays nothing.
class PlayerDeathBehavior : public BaseBehavior
{
public:
    using BaseBehavior::BaseBehavior;
    void Enter() override;
    void Tick() override {}
    void PhysicsTick() override {}
    void Exit() override {}
};

} // namespace Behavior
