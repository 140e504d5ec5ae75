/*
 * Drives a story level without a boss: a timed opening, the run, and an ending at a finish point.
 * Opening and StartGameplay pass the camera and game window to the player, and DelayedParticlePlay
 * starts the saw's effect later unless the first tap has switched it off. Entering the trigger
 * zone only sends the player on to the finish point; reaching it calls Finish, which starts the
 * last wait before the celebration. _player is set on entering the zone, so Finish and
 * DelayedPlayerWin depend on OnFinish having run.
 */
#include "game/content/PlotScript3.h"

#include "engine/core/Runtime.h"
#include "game/content/CameraController.h"
#include "game/content/FlirtingSerane.h"
#include "game/content/IGameWindow.h"
#include "game/units/PlayerUnit.h"

#include <stdexcept>

namespace Gameplay {

void PlotScript3::Reflect(engine::Fields<PlotScript3>& f)
{
    f.Field("_finishPoint", &PlotScript3::_finishPoint)
        .Field("_finishRuler", &PlotScript3::_finishRuler)
        .Field("_cameraController", &PlotScript3::_cameraController)
        .Field("_flirtingSerane", &PlotScript3::_flirtingSerane)
        .Field("_bubbleDelay", &PlotScript3::_bubbleDelay)
        .Field("_gameplayDelay", &PlotScript3::_gameplayDelay)
        .Field("_playerWinDelay", &PlotScript3::_playerWinDelay)
        .Field("_hornySaw", &PlotScript3::_hornySaw)
        .Field("_finishHornySaw", &PlotScript3::_finishHornySaw);
}

void PlotScript3::Awake()
{
    // The filter is built directly over this checker, so the object must carry one. It passes on
    // only entries by a player unit.
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &PlotScript3::OnFinish);
    if (engine::GameObject* ruler = _finishRuler.Get())
        ruler->SetActive(false);
    _gameWindow.Reset(engine::FindObjectOfType<IGameWindow>());
    // Every later step of the opening uses the window, so its absence stops the script here rather
    // than in the middle of a scene.
    if (!_gameWindow)
        throw std::logic_error("The story finish found no game window in the loaded scenes.");
}

void PlotScript3::Start()
{
    StartCoroutine(Opening());
}

void PlotScript3::OnDestroy()
{
    // The game window outlives the level: a level left before the first tap must not leave its handler behind.
    if (_waitsForFirstTap && _gameWindow)
        _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript3::DisableParticle);
}

engine::Routine PlotScript3::Opening()
{
    _cameraController->EnableFightCamera();
    _gameWindow->Enable(false, -1.0f, -1.0f);
    _flirtingSerane->ShowHornyBubble();
    co_await engine::WaitForSeconds{_bubbleDelay};
    StartCoroutine(StartGameplay());
}

engine::Routine PlotScript3::StartGameplay()
{
    // The bubble stays up through this wait as well: with the defaults it shows for 1 + 1 = 2
    // seconds before the camera moves to the player.
    co_await engine::WaitForSeconds{_gameplayDelay};
    _flirtingSerane->HideBubble();
    _cameraController->EnablePlayerCamera();
    _gameWindow->Enable(true, GAME_WINDOW_SHOW_DELAY, -1.0f);
    _gameWindow->GetActionToPlay().OnComplete += engine::Bind(this, &PlotScript3::DisableParticle);
    _waitsForFirstTap = true;
    // Started apart from this routine so that the effect's delay counts from the camera switch.
    // Both delay constants are 1 second, which brings the effect in with the window; changing one
    // alone separates them.
    StartCoroutine(DelayedParticlePlay());
}

engine::Routine PlotScript3::DelayedParticlePlay()
{
    co_await engine::WaitForSeconds{HORNY_SAW_DELAY};
    // Switched off by an early first tap: it never starts.
    if (_hornySaw->GetGameObject().ActiveSelf())
        _hornySaw->Play();
}

void PlotScript3::DisableParticle()
{
    _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript3::DisableParticle);
    _waitsForFirstTap = false;
    // Switching the object off, rather than just stopping the effect, is what DelayedParticlePlay
    // tests. A tap half a second after the camera switch therefore keeps the effect from starting
    // at all.
    _hornySaw->GetGameObject().SetActive(false);
}

void PlotScript3::OnFinish(Unit::PlayerUnit& player)
{
    _cameraController->EnableFinalCamera();
    // Kept because the finish event hands over no player, and the two steps after it need one.
    _player.Reset(&player);
    player.SetFinishPoint(*_finishPoint);
    player.OnReachFinishPointEvent += engine::Bind(this, &PlotScript3::Finish);
}

void PlotScript3::Finish()
{
    Unit::PlayerUnit& player = *_player;
    // Detached on arrival, so the ending does not start again if the player reports the point a
    // second time.
    player.OnReachFinishPointEvent -= engine::Bind(this, &PlotScript3::Finish);
    _flirtingSerane->ShowFlirtingBubble();
    player.Idle();
    // The player turns to the camera's look point once standing, and holds that pose until the
    // celebration.
    player.RotateModelTo(_cameraController->LookPoint().Position());
    StartCoroutine(DelayedPlayerWin());
}

engine::Routine PlotScript3::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    // A player who died during the wait does not celebrate.
    if (!_player || !_player->IsAlive())
        co_return;
    // The closing effect and the player's finish start in the same step, after the check, so a
    // dead player sets off neither.
    _finishHornySaw->Play();
    _player->OnFinish();
}

} // namespace Gameplay
