#pragma once

#include "game/units/BaseBehavior.h"

namespace Behavior {

// Standing: plays the idle animation.
class IdleBehavior : public BaseBehavior
{
public:
    using BaseBehavior::BaseBehavior;
    void Enter() override;
    void Tick() override {}
    void PhysicsTick() override {}
    void Exit() override {}
};

} // namespace Behavior
