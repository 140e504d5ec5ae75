#include "game/content/PlotScript2.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/content/CameraController.h"
#include "game/content/IGameWindow.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/PowerUnit.h"
#include "game/content/TapBar.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <stdexcept>

namespace Gameplay {

void PlotScript2::Reflect(engine::Fields<PlotScript2>& f)
{
    f.Field("_finishPoint", &PlotScript2::_finishPoint)
        .Field("_boss", &PlotScript2::_boss)
        .Field("_tapBar", &PlotScript2::_tapBar)
        .Field("_cameraController", &PlotScript2::_cameraController)
        .Field("_finishRuler", &PlotScript2::_finishRuler)
        .Field("_bossLevelCanvasGroup", &PlotScript2::_bossLevelCanvasGroup)
        .Field("_powerPoint", &PlotScript2::_powerPoint)
        .Field("_powerWinPoint", &PlotScript2::_powerWinPoint)
        .Field("_timeScaleRatio", &PlotScript2::_timeScaleRatio)
        .Field("_preStartDelay", &PlotScript2::_preStartDelay)
        .Field("_startDelay", &PlotScript2::_startDelay)
        .Field("_powerUnit", &PlotScript2::_powerUnit)
        .Field("_playerWinDelay", &PlotScript2::_playerWinDelay)
        .Field("_particleScared", &PlotScript2::_particleScared);
}

void PlotScript2::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &PlotScript2::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
    _gameWindow.Reset(engine::FindObjectOfType<IGameWindow>());
    if (!_gameWindow)
        throw std::logic_error("The story finish found no game window in the loaded scenes.");
    Extensions::CanvasGroupExtension::Set(*_bossLevelCanvasGroup, 0.0f, false, false);
}

void PlotScript2::Start()
{
    _cameraController->EnablePowerCamera();
    _gameWindow->Enable(false, -1.0f, -1.0f);
    StartCoroutine(DelayedPreStart());
    _powerUnit->ShowHelpBubble();
}

void PlotScript2::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &PlotScript2::OnFinish);
    // The game window outlives the level: a level left before the first tap must not leave its handler behind.
    if (_waitsForFirstTap && _gameWindow)
        _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript2::DisableParticle);
    engine::Time::SetTimeScale(1.0);
}

engine::Routine PlotScript2::DelayedPreStart()
{
    // The companion's punches in the opening land on the boss; the tie lasts the level.
    _powerUnit->AnimationEventHandler().OnPunchEvent += engine::Bind(_boss.Get(), &Unit::BossUnit::GetHit);
    co_await engine::WaitForSeconds{_preStartDelay};
    _powerUnit->HideBubble();
    _cameraController->EnablePlayerCamera();
    StartCoroutine(DelayedGameStart());
}

engine::Routine PlotScript2::DelayedGameStart()
{
    co_await engine::WaitForSeconds{_startDelay};
    _gameWindow->Enable(true, -1.0f, -1.0f);
    Extensions::CanvasGroupExtension::Show(*_bossLevelCanvasGroup, 0.0f, 0.0f);
    _gameWindow->GetActionToPlay().OnComplete += engine::Bind(this, &PlotScript2::DisableParticle);
    _waitsForFirstTap = true;
    _particleScared->Play();
    MoveCompanionTo(*_powerPoint);
}

void PlotScript2::DisableParticle()
{
    _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript2::DisableParticle);
    _waitsForFirstTap = false;
    _particleScared->GetGameObject().SetActive(false);
}

void PlotScript2::MoveCompanionTo(const engine::Transform& point)
{
    engine::Transform& companion = _powerUnit->GetTransform();
    companion.SetPosition(point.Position());
    companion.SetLocalRotation(point.LocalRotation());
}

void PlotScript2::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFightCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &PlotScript2::StartFinishFight);
}

void PlotScript2::StartFinishFight()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    player.OnReachFinishPointEvent -= engine::Bind(this, &PlotScript2::StartFinishFight);
    if (!player.IsAlive()) {
        boss.Win();
        return;
    }
    if (boss.PowerHandler()->CurrentPowerValue() > player.PowerHandler()->CurrentPowerValue()) {
        BossWin();
        return;
    }
    boss.OnDieEvent += engine::Bind(this, &PlotScript2::ShowRuler);
    _tapBar->StartTap();
    player.AttackBoss();
    player.BaseUnitData().AnimationEventHandler->OnPunchEvent += engine::Bind(&boss, &Unit::BossUnit::GetHit);
    _tapBar->OnTappingSuccessfulEvent += engine::Bind(this, &PlotScript2::PlayerWin);
    _tapBar->OnTappingFailEvent += engine::Bind(this, &PlotScript2::BossWin);
}

void PlotScript2::ShowRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(true);
}

void PlotScript2::BossWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    boss.Attack(player);
    Animators::AnimationEventHandler& bossEvents = *boss.BaseUnitData().AnimationEventHandler;
    bossEvents.OnPunchEvent += engine::Bind(&player, &Unit::PlayerUnit::Die);
    bossEvents.OnFinishAttackEvent += engine::Bind(&boss, &Unit::BossUnit::Win);
}

void PlotScript2::PlayerWin()
{
    engine::Time::SetTimeScale(_timeScaleRatio);
    _cameraController->EnableBossCamera();
    _boss->OnStopMovingEvent += engine::Bind(this, &PlotScript2::OnBossStopMoving);
    _powerUnit->Idle();
    _boss->Die();
    _player->Idle();
    _player->RotateTo(_cameraController->LookPoint().Position());
}

void PlotScript2::OnBossStopMoving()
{
    _boss->OnStopMovingEvent -= engine::Bind(this, &PlotScript2::OnBossStopMoving);
    if (MoneyMultiplyView* view = MoneyMultiplyView::Instance())
        view->HideMultiplyText();
    engine::Time::SetTimeScale(1.0);
    _cameraController->EnableFinalCamera();
    StartCoroutine(DelayedPlayerWin());
    MoveCompanionTo(*_powerWinPoint);
}

engine::Routine PlotScript2::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    _powerUnit->Win();
    if (_player)
        _player->OnFinish();
}

} // namespace Gameplay
