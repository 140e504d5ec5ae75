/*
 * Runs the ending without a boss as a chain of events. The trigger filter built in Awake calls
 * OnFinish, which sends the player to the finish point and listens for the arrival; Finish answers
 * that arrival and starts the delayed win. OnFinish is what sets _player, so Finish relies on it
 * having run first.
 */
#include "game/content/BaseFinisher.h"

#include "game/content/CameraController.h"
#include "game/units/PlayerUnit.h"

namespace Gameplay {

void BaseFinisher::Reflect(engine::Fields<BaseFinisher>& f)
{
    f.Field("_finishPoint", &BaseFinisher::_finishPoint)
        .Field("_cameraController", &BaseFinisher::_cameraController)
        .Field("_finishRuler", &BaseFinisher::_finishRuler)
        .Field("_playerWinDelay", &BaseFinisher::_playerWinDelay);
}

void BaseFinisher::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &BaseFinisher::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
}

void BaseFinisher::OnDestroy()
{
    // The filter exists only once Awake has built it, so there may be nothing to unsubscribe from.
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &BaseFinisher::OnFinish);
}

void BaseFinisher::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFinalCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &BaseFinisher::Finish);
}

void BaseFinisher::Finish()
{
    Unit::PlayerUnit& player = *_player;
    // Dropped before anything else, so a further arrival cannot start a second delayed win.
    player.OnReachFinishPointEvent -= engine::Bind(this, &BaseFinisher::Finish);
    player.Idle();
    player.RotateModelTo(_cameraController->LookPoint().Position());
    StartCoroutine(DelayedPlayerWin());
}

engine::Routine BaseFinisher::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    // A player who died during the wait does not celebrate.
    if (_player && _player->IsAlive())
        _player->OnFinish();
}

} // namespace Gameplay
