/*
 * Drives a boss fight from the trigger to the end of the boss's flight. Entering the zone leads to
 * StartFinishFight, which either lets the boss win or opens the tapping contest, whose result
 * arrives as PlayerWin or BossWin. PlayerWin speeds up time and launches the boss, and EndFlight
 * closes the flight and hands over to the derived class through OnBossAtRest. _bossFlying and
 * _flightLimit keep the two ways a flight can end from both taking effect.
 */
#include "game/content/BossFinale.h"

#include "engine/core/Time.h"
#include "game/content/CameraController.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/TapBar.h"
#include "game/services/MySound.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"

namespace Gameplay {

void BossFinale::Reflect(engine::Fields<BossFinale>& f)
{
    f.Field("_finishPoint", &BossFinale::_finishPoint)
        .Field("_boss", &BossFinale::_boss)
        .Field("_tapBar", &BossFinale::_tapBar)
        .Field("_cameraController", &BossFinale::_cameraController)
        .Field("_finishRuler", &BossFinale::_finishRuler)
        .Field("_timeScaleRatio", &BossFinale::_timeScaleRatio)
        .Field("_maxFlightDuration", &BossFinale::_maxFlightDuration);
}

void BossFinale::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &BossFinale::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
}

void BossFinale::OnDisable()
{
    RestoreTimeScale();
}

void BossFinale::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &BossFinale::OnFinish);
    RestoreTimeScale();
}

void BossFinale::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFightCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &BossFinale::StartFinishFight);
    OnZoneEntered();
}

void BossFinale::StartFinishFight()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    player.OnReachFinishPointEvent -= engine::Bind(this, &BossFinale::StartFinishFight);
    // Only PlayerWins goes on to the contest. With the player already dead the boss celebrates
    // without a swing, and a stronger boss attacks without any tapping.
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
    // Subscribed only on this path, so the ruler stays hidden in a fight that never reaches the
    // contest.
    boss.OnDieEvent += engine::Bind(this, &BossFinale::ShowRuler);
    TapBar& tapBar = *_tapBar;
    tapBar.StartTap();
    player.AttackBoss();
    // Every punch of the player hits the boss for the rest of the level.
    if (Animators::AnimationEventHandler* relay = player.BaseUnitData().AnimationEventHandler.Get())
        relay->OnPunchEvent += engine::Bind(&boss, &Unit::BossUnit::GetHit);
    // The contest has the last word: a failed one ends in BossWin even though DecideFight named
    // the player the winner.
    tapBar.OnTappingSuccessfulEvent += engine::Bind(this, &BossFinale::PlayerWin);
    tapBar.OnTappingFailEvent += engine::Bind(this, &BossFinale::BossWin);
}

void BossFinale::BossWin()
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

void BossFinale::PlayerWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    // The flight cap counts game seconds, so the faster time shortens it on the clock: 12 seconds
    // at a scale of 1.6 pass in 7.5 real seconds.
    engine::Time::SetTimeScale(_timeScaleRatio);
    _bossFlying = true;
    _cameraController->EnableBossCamera();
    // The rest event and the cap are both set up before Die launches the boss, so no end of the
    // flight goes unheard.
    boss.OnStopMovingEvent += engine::Bind(this, &BossFinale::EndFlight);
    // A level lost while the boss flies does not keep the fast time either.
    player.OnDieEvent += engine::Bind(this, &BossFinale::RestoreTimeScale);
    _flightLimit = StartCoroutine(FlightLimit());
    // The owner's hook runs while the boss is still standing, but with the boss shot and the
    // faster time already on.
    OnContestWon();
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::BossKnockOut);
    boss.Die();
    player.Idle();
    player.RotateTo(_cameraController->LookPoint().Position());
}

bool BossFinale::PlayerCanFinish() const
{
    return _player && _player->IsAlive();
}

void BossFinale::ShowRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(true);
}

void BossFinale::CloseRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        for (MoneyMultiplayer* zone : ruler->GetComponentsInChildren<MoneyMultiplayer>(true))
            zone->Close();
}

void BossFinale::EndFlight()
{
    // Both the rest event and the cap lead here. The first to come clears the flag and the other
    // returns, so OnBossAtRest runs once per flight.
    if (!_bossFlying)
        return;
    _bossFlying = false;
    if (Unit::BossUnit* boss = _boss.Get())
        boss->OnStopMovingEvent -= engine::Bind(this, &BossFinale::EndFlight);
    // Set when the boss came to rest before the cap; the pending wait is then no longer needed.
    if (_flightLimit) {
        StopCoroutine(_flightLimit);
        _flightLimit = {};
    }
    CloseRuler();
    if (MoneyMultiplyView* view = MoneyMultiplyView::Instance())
        view->HideMultiplyText();
    // Normal time returns before the hook, so the waits an owner starts there run at normal speed.
    RestoreTimeScale();
    OnBossAtRest();
}

// Sets a plain 1 instead of a remembered value, so it can be called repeatedly or without a
// flight. When the player dies only the speed changes: _bossFlying stays set and the flight still
// ends through EndFlight.
void BossFinale::RestoreTimeScale()
{
    engine::Time::SetTimeScale(1.0);
}

engine::Routine BossFinale::FlightLimit()
{
    co_await engine::WaitForSeconds{_maxFlightDuration};
    // Cleared first, so EndFlight does not try to stop the very routine that is calling it.
    _flightLimit = {};
    EndFlight();
}

} // namespace Gameplay
