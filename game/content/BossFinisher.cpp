/*
 * Drives the boss finale as steps linked by event handlers: zone entry, arrival at the finish
 * point, the fight decision, the tapping contest, then PlayerWin or BossWin. PlayerWin raises the
 * global time scale and sets _bossFlying. The flight ends in OnBossStopMoving, reached from the
 * boss's own event or from the FlightLimit coroutine, and that method restores normal time and
 * starts the delayed finish. OnFinish stores _player, which the later steps dereference.
 */
#include "game/content/BossFinisher.h"

#include "engine/core/Time.h"
#include "game/content/CameraController.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/TapBar.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"

namespace Gameplay {

void BossFinisher::Reflect(engine::Fields<BossFinisher>& f)
{
    f.Field("_finishPoint", &BossFinisher::_finishPoint)
        .Field("_cameraController", &BossFinisher::_cameraController)
        .Field("_finishRuler", &BossFinisher::_finishRuler)
        .Field("_playerWinDelay", &BossFinisher::_playerWinDelay)
        .Field("_boss", &BossFinisher::_boss)
        .Field("_tapBar", &BossFinisher::_tapBar)
        .Field("_timeScaleRatio", &BossFinisher::_timeScaleRatio)
        .Field("_maxFlightDuration", &BossFinisher::_maxFlightDuration);
}

void BossFinisher::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &BossFinisher::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
}

void BossFinisher::OnDisable()
{
    RestoreTimeScale();
}

void BossFinisher::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &BossFinisher::OnFinish);
    RestoreTimeScale();
}

void BossFinisher::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFightCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &BossFinisher::StartFinishFight);
}

void BossFinisher::StartFinishFight()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    player.OnReachFinishPointEvent -= engine::Bind(this, &BossFinisher::StartFinishFight);
    // Only PlayerWins goes on to the contest; the other two outcomes return before the ruler,
    // punch and tap handlers below are subscribed.
    switch (Unit::BaseUnit::DecideFight(player, boss)) {
    case Unit::FightOutcome::PlayerAlreadyDead:
        boss.Win();
        return;
    case Unit::FightOutcome::OpponentStronger:
        BossWin();
        return;
    case Unit::FightOutcome::PlayerWins:
        break;
    }
    boss.OnDieEvent += engine::Bind(this, &BossFinisher::ShowRuler);
    TapBar& tapBar = *_tapBar;
    tapBar.StartTap();
    player.AttackBoss();
    // Every punch of the player hits the boss for the rest of the level.
    if (Animators::AnimationEventHandler* relay = player.BaseUnitData().AnimationEventHandler.Get())
        relay->OnPunchEvent += engine::Bind(&boss, &Unit::BossUnit::GetHit);
    // Success leads to PlayerWin, failure to the same BossWin that a stronger boss reaches without
    // a contest.
    tapBar.OnTappingSuccessfulEvent += engine::Bind(this, &BossFinisher::PlayerWin);
    tapBar.OnTappingFailEvent += engine::Bind(this, &BossFinisher::BossWin);
}

void BossFinisher::BossWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    boss.Attack(player);
    // The boss's punch frame knocks the player out; the end of its swing is its celebration.
    if (Animators::AnimationEventHandler* relay = boss.BaseUnitData().AnimationEventHandler.Get()) {
        relay->OnPunchEvent += engine::Bind(&player, &Unit::PlayerUnit::Die);
        relay->OnFinishAttackEvent += engine::Bind(&boss, &Unit::BossUnit::Win);
    }
}

void BossFinisher::PlayerWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    engine::Time::SetTimeScale(_timeScaleRatio);
    // Set before boss.Die(), because OnBossStopMoving ignores a stop reported while the flag is
    // false.
    _bossFlying = true;
    _cameraController->EnableBossCamera();
    boss.OnStopMovingEvent += engine::Bind(this, &BossFinisher::OnBossStopMoving);
    // A level lost while the boss flies does not keep the fast time either.
    player.OnDieEvent += engine::Bind(this, &BossFinisher::RestoreTimeScale);
    // The limit counts game time, which runs fast here: with the defaults, 12 game seconds at
    // scale 1.6 pass in 12 / 1.6 = 7.5 real seconds.
    _flightLimit = StartCoroutine(FlightLimit());
    boss.Die();
    player.Idle();
    player.RotateTo(_cameraController->LookPoint().Position());
}

void BossFinisher::ShowRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(true);
}

void BossFinisher::OnBossStopMoving()
{
    // The flag lets the first end of the flight through and turns a second one away, so the
    // delayed finish starts once per flight.
    if (!_bossFlying)
        return;
    _bossFlying = false;
    if (Unit::BossUnit* boss = _boss.Get())
        boss->OnStopMovingEvent -= engine::Bind(this, &BossFinisher::OnBossStopMoving);
    if (_flightLimit) {
        StopCoroutine(_flightLimit);
        _flightLimit = {};
    }
    if (MoneyMultiplyView* view = MoneyMultiplyView::Instance())
        view->HideMultiplyText();
    // Normal time comes back before the delayed finish starts. At scale 1.6 the default wait of 2
    // game seconds would last only 1.25 real seconds.
    RestoreTimeScale();
    _cameraController->EnableFinalCamera();
    StartCoroutine(DelayedPlayerWin());
}

void BossFinisher::RestoreTimeScale()
{
    // Writes 1 rather than a saved earlier value, so the calls from disabling, destruction, the
    // player's death and the end of the flight can overlap in any order with the same result.
    engine::Time::SetTimeScale(1.0);
}

engine::Routine BossFinisher::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    // The player may have died or gone during the wait; then no finish is reported.
    if (_player && _player->IsAlive())
        _player->OnFinish();
}

engine::Routine BossFinisher::FlightLimit()
{
    co_await engine::WaitForSeconds{_maxFlightDuration};
    // Clears the handle first, so that OnBossStopMoving does not try to stop the coroutine that is
    // calling it.
    _flightLimit = {};
    OnBossStopMoving();
}

} // namespace Gameplay
