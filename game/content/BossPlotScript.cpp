/*
 * Carries out the shared boss finish and leaves two points to the derived story: OnContestWon
 * before the knockout and OnBossAtRest after the flight. Events lead from zone entry to arrival
 * and the fight decision, then, unless the boss is stronger or the player dead, through the tap
 * bar to PlayerWin or BossWin. In this class only OnDestroy sets the time scale back to 1, so
 * OnBossAtRest starts with the raised value.
 */
#include "game/content/BossPlotScript.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/content/CameraController.h"
#include "game/content/IGameWindow.h"
#include "game/content/TapBar.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <stdexcept>

namespace Gameplay {

void BossPlotScript::Reflect(engine::Fields<BossPlotScript>& f)
{
    f.Field("_finishPoint", &BossPlotScript::_finishPoint)
        .Field("_boss", &BossPlotScript::_boss)
        .Field("_tapBar", &BossPlotScript::_tapBar)
        .Field("_cameraController", &BossPlotScript::_cameraController)
        .Field("_finishRuler", &BossPlotScript::_finishRuler)
        .Field("_bossLevelCanvasGroup", &BossPlotScript::_bossLevelCanvasGroup)
        .Field("_timeScaleRatio", &BossPlotScript::_timeScaleRatio);
}

void BossPlotScript::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &BossPlotScript::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
    _gameWindow.Reset(engine::FindObjectOfType<IGameWindow>());
    // A missing window stops the level at creation, before any step of the finish can rely on it.
    if (!_gameWindow)
        throw std::logic_error("The story finish found no game window in the loaded scenes.");
    // Dereferenced without a null test, unlike the ruler, so the canvas group must be assigned.
    Extensions::CanvasGroupExtension::Set(*_bossLevelCanvasGroup, 0.0f, false, false);
}

void BossPlotScript::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &BossPlotScript::OnFinish);
    engine::Time::SetTimeScale(1.0);
}

void BossPlotScript::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFightCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &BossPlotScript::StartFinishFight);
}

void BossPlotScript::StartFinishFight()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    player.OnReachFinishPointEvent -= engine::Bind(this, &BossPlotScript::StartFinishFight);
    // Checked before the powers are compared: a player who is already dead gets no attack, and the
    // boss goes straight to its win.
    if (!player.IsAlive()) {
        boss.Win();
        return;
    }
    // The comparison is strict, so a tie goes to the contest: 50 against 50 starts the tapping,
    // while a boss with 51 against 50 wins at once.
    if (boss.PowerHandler()->CurrentPowerValue() > player.PowerHandler()->CurrentPowerValue()) {
        BossWin();
        return;
    }
    boss.OnDieEvent += engine::Bind(this, &BossPlotScript::ShowRuler);
    _tapBar->StartTap();
    player.AttackBoss();
    player.BaseUnitData().AnimationEventHandler->OnPunchEvent += engine::Bind(&boss, &Unit::BossUnit::GetHit);
    _tapBar->OnTappingSuccessfulEvent += engine::Bind(this, &BossPlotScript::PlayerWin);
    _tapBar->OnTappingFailEvent += engine::Bind(this, &BossPlotScript::BossWin);
}

void BossPlotScript::ShowRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(true);
}

void BossPlotScript::BossWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    boss.Attack(player);
    Animators::AnimationEventHandler& bossEvents = *boss.BaseUnitData().AnimationEventHandler;
    // The player's death hangs on the punch event and the boss's win on the end of the attack, so
    // neither is called directly from here.
    bossEvents.OnPunchEvent += engine::Bind(&player, &Unit::PlayerUnit::Die);
    bossEvents.OnFinishAttackEvent += engine::Bind(&boss, &Unit::BossUnit::Win);
}

void BossPlotScript::PlayerWin()
{
    engine::Time::SetTimeScale(_timeScaleRatio);
    _cameraController->EnableBossCamera();
    // Subscribed before Die, so that a stop raised as early as that call is still heard.
    _boss->OnStopMovingEvent += engine::Bind(this, &BossPlotScript::BossCameToRest);
    OnContestWon();
    _boss->Die();
    _player->Idle();
    _player->RotateTo(_cameraController->LookPoint().Position());
}

void BossPlotScript::BossCameToRest()
{
    // Removed before the hook runs, so that a later stop of the same boss does not run the story's
    // ending again.
    _boss->OnStopMovingEvent -= engine::Bind(this, &BossPlotScript::BossCameToRest);
    OnBossAtRest();
}

} // namespace Gameplay
