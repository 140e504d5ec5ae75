/*
 * Plays a boss level's story scenes as a chain of timed coroutines around the tapping contest.
 * Opening shows the captive, then returns the camera and the game window to the player and waits
 * for the first tap. Once the boss is at rest, the player's model is hidden for the captive's
 * shot, and two further delays lead to her celebration and the player's finish. _waitsForFirstTap
 * is true exactly while the tap handler is attached, which lets OnDestroy know whether to detach
 * it.
 */
#include "game/content/PlotScript1.h"

#include "engine/core/Runtime.h"
#include "game/content/CameraController.h"
#include "game/content/IGameWindow.h"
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
    f.Base<BossPlotScript>()
        .Field("_serane", &PlotScript1::_serane)
        .Field("_playerStartDelay", &PlotScript1::_playerStartDelay)
        .Field("_seraneCelebrateDelay", &PlotScript1::_seraneCelebrateDelay)
        .Field("_playerWinDelay", &PlotScript1::_playerWinDelay)
        .Field("_playerScared", &PlotScript1::_playerScared)
        .Field("_playerRenderer", &PlotScript1::_playerRenderer);
}

void PlotScript1::Start()
{
    StartCoroutine(Opening());
}

void PlotScript1::OnDestroy()
{
    BossPlotScript::OnDestroy();
    // The game window outlives the level: a level left before the first tap must not leave its handler behind.
    if (_waitsForFirstTap && _gameWindow)
        _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript1::DisablingParticle);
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
    // Set with no wait after the subscription, so OnDestroy can never find the handler attached
    // and the flag still false.
    _waitsForFirstTap = true;
}

void PlotScript1::DisablingParticle()
{
    Extensions::CanvasGroupExtension::Show(*_bossLevelCanvasGroup, 0.0f, 0.0f);
    // The handler detaches itself, so it runs for one tap only and later completions of the action
    // do not reach it.
    _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript1::DisablingParticle);
    _waitsForFirstTap = false;
    _playerScared->GetGameObject().SetActive(false);
}

void PlotScript1::OnBossAtRest()
{
    // Hiding and DelayedDropRopes belong together: that coroutine is what shows the model again.
    // With the default delays the player is back after 3 seconds and finishes after 8.
    SetPlayerVisible(false);
    StartCoroutine(DelayedDropRopes());
    _player->DisableSaws();
    _cameraController->EnableSeraneCamera();
}

void PlotScript1::SetPlayerVisible(bool visible)
{
    // With no model assigned, hiding and showing both do nothing and the scene runs on with the
    // player in view.
    if (!_playerRenderer)
        return;
    if (visible) {
        // A renderer can be destroyed while it is hidden, so each reference is tested before use.
        for (const engine::Ref<engine::MeshRenderer>& renderer : _hiddenRenderers)
            if (renderer)
                renderer->SetEnabled(true);
        _hiddenRenderers.clear();
        return;
    }
    // Only renderers that are on now are switched off and remembered, so those already off stay
    // off when the model returns. Hiding twice is harmless too, as the second pass finds nothing
    // enabled to add.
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
    // Asked after the wait, not before it, because the player's state can change during those
    // seconds.
    if (PlayerCanFinish())
        _player->OnFinish();
}

} // namespace Gameplay
