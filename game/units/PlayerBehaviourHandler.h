#pragma once

#include "game/units/UnitBehaviourHandler.h"

namespace Behavior {

// The player's machine: the base kinds plus the player's death.
class PlayerBehaviourHandler : public UnitBehaviourHandler
{
public:
    using UnitBehaviourHandler::UnitBehaviourHandler;

    void InitBehaviors() override;
    // No guard against a second death: the player unit guards itself.
    void SetDeathBehavior();
};

} // namespace Behavior
