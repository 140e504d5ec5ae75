#pragma once

#include "game/units/BaseBehavior.h"

namespace Behavior {

// Celebrating: plays the win animation.
class WinBehavior : public BaseBehavior
{
public:
    using BaseBehavior::BaseBehavior;
    void Enter() override;
    void Tick() override {}
    void PhysicsTick() override {}
    void Exit() override {}
};

} // namespace Behavior
