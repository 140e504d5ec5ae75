/*
 * Owns the behaviours and passes the unit's ticks to the current one. InitBehaviors has to come
 * first, since the named setters look their kind up in the map and throw when it is absent.
 */
#include "game/units/UnitBehaviourHandler.h"

#include "game/units/IdleBehavior.h"
#include "game/units/MovingBehavior.h"
#include "game/units/WinBehavior.h"

namespace Behavior {

void UnitBehaviourHandler::InitBehaviors()
{
    std::unordered_map<std::type_index, std::unique_ptr<BaseBehavior>> map;
    map[typeid(IdleBehavior)] = std::make_unique<IdleBehavior>(BaseUnitData);
    map[typeid(MovingBehavior)] = std::make_unique<MovingBehavior>(BaseUnitData);
    map[typeid(WinBehavior)] = std::make_unique<WinBehavior>(BaseUnitData);
    // The old instances live until the switch has run the current one's Exit.
    std::swap(BehaviorMap, map);
    SetBehaviorByDefault();
}

void UnitBehaviourHandler::SetBehavior(BaseBehavior& behavior)
{
    if (_currentBehavior)
        _currentBehavior->Exit();
    // The pointer changes before Enter, so if Enter itself asks for another switch, it is this new
    // behaviour that gets exited.
    _currentBehavior = &behavior;
    _currentBehavior->Enter();
}

void UnitBehaviourHandler::SetBehaviorByDefault()
{
    SetIdleBehavior();
}

void UnitBehaviourHandler::SetIdleBehavior()
{
    SetBehavior<IdleBehavior>();
}

void UnitBehaviourHandler::SetMovingBehavior()
{
    SetBehavior<MovingBehavior>();
}

void UnitBehaviourHandler::SetWinBehavior()
{
    SetBehavior<WinBehavior>();
}

void UnitBehaviourHandler::TickBehavior()
{
    // Before InitBehaviors there is no current behaviour, and a tick does nothing.
    if (_currentBehavior)
        _currentBehavior->Tick();
}

void UnitBehaviourHandler::PhysicsTickBehavior()
{
    if (_currentBehavior)
        _currentBehavior->PhysicsTick();
}

} // namespace Behavior
