#pragma once

#include "game/units/BaseUnitData.h"

namespace Behavior {

// One state of a unit's behaviour machine. Behaviours keep nothing but the references they were built with, so
// the machine reuses one instance per kind for every entry.
class BaseBehavior
{
public:
    explicit BaseBehavior(Unit::BaseUnitData& baseUnitData) : BaseUnitData(baseUnitData) {}
    virtual ~BaseBehavior() = default;
    BaseBehavior(const BaseBehavior&) = delete;
    BaseBehavior& operator=(const BaseBehavior&) = delete;

    virtual void Enter() = 0;
    // Once per rendered frame.
    virtual void Tick() = 0;
    // Once per physics step.
    virtual void PhysicsTick() = 0;
    virtual void Exit() = 0;

protected:
    // The owning unit's record.
    Unit::BaseUnitData& BaseUnitData;
};

} // namespace Behavior
