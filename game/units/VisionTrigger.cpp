/*
 * Listens to the collision checker on its own object and passes each player entry on through its
 * own event, from Awake until OnDestroy.
 */
#include "game/units/VisionTrigger.h"

#include "game/units/PlayerUnit.h"

#include <stdexcept>

namespace Unit {

void VisionTrigger::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    if (!_checker)
        throw std::logic_error("VisionTrigger on '" + GetGameObject().Name() + "' needs a CollisionChecker beside it.");
    _collisionEvents = std::make_unique<Common::CollisionEvents<PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &VisionTrigger::OnPlayerEnter);
}

void VisionTrigger::OnDestroy()
{
    // The pointer is still null if Awake threw over a missing checker, and then there is no
    // binding to remove.
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &VisionTrigger::OnPlayerEnter);
}

void VisionTrigger::OnPlayerEnter(PlayerUnit& player)
{
    OnPlayerEnterEvent.Invoke(player);
}

} // namespace Unit
