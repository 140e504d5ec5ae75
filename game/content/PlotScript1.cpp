#include "game/content/PlotScript1.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/content/CameraController.h"
#include "game/content/IGameWindow.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/Serane.h"
#include "game/content/TapBar.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <stdexcept>

namespace Gameplay {

void PlotScript1::Reflect(engine::Fields<PlotScript1>& f)
{
    f.Field("_finishPoint", &PlotScript1::_finishPoint)
        .Field("_boss", &PlotScript1::_boss)
        .Field("_tapBar", &PlotScript1::_tapBar)
        .Field("_cameraController", &PlotScript1::_cameraController)
        .Field("_serane", &PlotScript1::_serane)
        .Field("_finishRuler", &PlotScript1::_finishRuler)
        .Field("_playerStartDelay", &PlotScript1::_playerStartDelay)
        .Field("_timeScaleRatio", &PlotScript1::_timeScaleRatio)
        .Field("_seraneCelebrateDelay", &PlotScript1::_seraneCelebrateDelay)
        .Field("_playerWinDelay", &PlotScript1::_playerWinDelay)
        .Field("_playerScared", &PlotScript1::_playerScared)
        .Field("_bossLevelCanvasGroup", &PlotScript1::_bossLevelCanvasGroup)
        .Field("_playerRenderer", &PlotScript1::_playerRenderer);
}

void PlotScript1::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &PlotScript1::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
    _gameWindow.Reset(engine::FindObjectOfType<IGameWindow>());
    if (!_gameWindow)
        throw std::logic_error("The story finish found no game window in the loaded scenes.");
    Extensions::CanvasGroupExtension::Set(*_bossLevelCanvasGroup, 0.0f, false, false);
}

void PlotScript1::Start()
{
    StartCoroutine(Opening());
}

void PlotScript1::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &PlotScript1::OnFinish);
    // The game window outlives the level: a level left before the first tap must not leave its handler behind.
    if (_waitsForFirstTap && _gameWindow)
        _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript1::DisablingParticle);
    engine::Time::SetTimeScale(1.0);
}

engine::Routine PlotScript1::Opening()
{
    _gameWindow->Enable(false, -1.0f, -1.0f);
    _cameraController->EnableSeraneCryCamera();
    _serane->ShowCryBubble();
    co_await engine::WaitForSeconds{_playerStartDelay};
    _serane->HideBubble();
    _cameraController->EnablePlayerCamera();
    _playerScared->Play();
    _gameWindow->Enable(true, GAME_WINDOW_SHOW_DELAY, -1.0f);
    _gameWindow->GetActionToPlay().OnComplete += engine::Bind(this, &PlotScript1::DisablingParticle);
    _waitsForFirstTap = true;
}

void PlotScript1::DisablingParticle()
{
    Extensions::CanvasGroupExtension::Show(*_bossLevelCanvasGroup, 0.0f, 0.0f);
    _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript1::DisablingParticle);
    _waitsForFirstTap = false;
    _playerScared->GetGameObject().SetActive(false);
}

void PlotScript1::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFightCamera();
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &PlotScript1::StartFinishFight);
}

void PlotScript1::StartFinishFight()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    player.OnReachFinishPointEvent -= engine::Bind(this, &PlotScript1::StartFinishFight);
    if (!player.IsAlive()) {
        boss.Win();
        return;
    }
    if (boss.PowerHandler()->CurrentPowerValue() > player.PowerHandler()->CurrentPowerValue()) {
        BossWin();
        return;
    }
    boss.OnDieEvent += engine::Bind(this, &PlotScript1::ShowRuler);
    _tapBar->StartTap();
    player.AttackBoss();
    player.BaseUnitData().AnimationEventHandler->OnPunchEvent += engine::Bind(&boss, &Unit::BossUnit::GetHit);
    _tapBar->OnTappingSuccessfulEvent += engine::Bind(this, &PlotScript1::PlayerWin);
    _tapBar->OnTappingFailEvent += engine::Bind(this, &PlotScript1::BossWin);
}

void PlotScript1::ShowRuler()
{
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(true);
}

void PlotScript1::BossWin()
{
    Unit::PlayerUnit& player = *_player;
    Unit::BossUnit& boss = *_boss;
    boss.Attack(player);
    Animators::AnimationEventHandler& bossEvents = *boss.BaseUnitData().AnimationEventHandler;
    bossEvents.OnPunchEvent += engine::Bind(&player, &Unit::PlayerUnit::Die);
    bossEvents.OnFinishAttackEvent += engine::Bind(&boss, &Unit::BossUnit::Win);
}

void PlotScript1::PlayerWin()
{
    engine::Time::SetTimeScale(_timeScaleRatio);
    _cameraController->EnableBossCamera();
    _boss->OnStopMovingEvent += engine::Bind(this, &PlotScript1::OnBossStopMoving);
    _boss->Die();
    _player->Idle();
    _player->RotateTo(_cameraController->LookPoint().Position());
}

void PlotScript1::OnBossStopMoving()
{
    _boss->OnStopMovingEvent -= engine::Bind(this, &PlotScript1::OnBossStopMoving);
    SetPlayerVisible(false);
    if (MoneyMultiplyView* view = MoneyMultiplyView::Instance())
        view->HideMultiplyText();
    engine::Time::SetTimeScale(1.0);
    StartCoroutine(DelayedDropRopes());
    _player->DisableSaws();
    _cameraController->EnableSeraneCamera();
}

void PlotScript1::SetPlayerVisible(bool visible)
{
    if (!_playerRenderer)
        return;
    if (visible) {
        for (const engine::Ref<engine::MeshRenderer>& renderer : _hiddenRenderers)
            if (renderer)
                renderer->SetEnabled(true);
        _hiddenRenderers.clear();
        return;
    }
    for (engine::MeshRenderer* renderer : _playerRenderer->GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->IsEnabled()) {
            renderer->SetEnabled(false);
            _hiddenRenderers.emplace_back(renderer);
        }
}

engine::Routine PlotScript1::DelayedDropRopes()
{
    co_await engine::WaitForSeconds{_seraneCelebrateDelay};
    SetPlayerVisible(true);
    _serane->CelebrateWin();
    StartCoroutine(DelayedPlayerWin());
}

engine::Routine PlotScript1::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    if (_player)
        _player->OnFinish();
}

} // namespace Gameplay
