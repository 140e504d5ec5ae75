/*
 * Runs a boss level in which a companion takes part, from the opening fight to a shared
 * celebration. Start sets up the companion's shot, then DelayedPreStart and DelayedGameStart
 * follow one another, handing over the camera first and the game window later. When the contest is
 * won the companion goes idle, and once the boss rests it is moved beside the final shot's action
 * and cheers after a delay. _waitsForFirstTap mirrors whether the tap handler is attached.
 */
#include "game/content/PlotScript2.h"

#include "engine/core/Runtime.h"
#include "game/content/CameraController.h"
#include "game/content/IGameWindow.h"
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
    f.Base<BossPlotScript>()
        .Field("_powerPoint", &PlotScript2::_powerPoint)
        .Field("_powerWinPoint", &PlotScript2::_powerWinPoint)
        .Field("_preStartDelay", &PlotScript2::_preStartDelay)
        .Field("_startDelay", &PlotScript2::_startDelay)
        .Field("_powerUnit", &PlotScript2::_powerUnit)
        .Field("_playerWinDelay", &PlotScript2::_playerWinDelay)
        .Field("_particleScared", &PlotScript2::_particleScared);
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
    BossPlotScript::OnDestroy();
    // The game window outlives the level: a level left before the first tap must not leave its handler behind.
    if (_waitsForFirstTap && _gameWindow)
        _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript2::DisableParticle);
}

engine::Routine PlotScript2::DelayedPreStart()
{
    // The companion's punches in the opening land on the boss; the tie lasts the level.
    _powerUnit->AnimationEventHandler().OnPunchEvent += engine::Bind(_boss.Get(), &Unit::BossUnit::GetHit);
    // The two opening waits add up: with the defaults the camera goes to the player after 3
    // seconds and the game window returns after 5.
    co_await engine::WaitForSeconds{_preStartDelay};
    _powerUnit->HideBubble();
    _cameraController->EnablePlayerCamera();
    StartCoroutine(DelayedGameStart());
}

engine::Routine PlotScript2::DelayedGameStart()
{
    co_await engine::WaitForSeconds{_startDelay};
    _gameWindow->Enable(true, -1.0f, -1.0f);
    // The boss level's elements appear together with the game window here, without waiting for the
    // first tap.
    Extensions::CanvasGroupExtension::Show(*_bossLevelCanvasGroup, 0.0f, 0.0f);
    _gameWindow->GetActionToPlay().OnComplete += engine::Bind(this, &PlotScript2::DisableParticle);
    // No wait separates this from the subscription, so OnDestroy always sees the flag and the
    // handler agree.
    _waitsForFirstTap = true;
    _particleScared->Play();
    MoveCompanionTo(*_powerPoint);
}

void PlotScript2::DisableParticle()
{
    // Detaching first makes this a one-time reaction; the effect's whole object is then switched
    // off, which also removes particles still in the air.
    _gameWindow->GetActionToPlay().OnComplete -= engine::Bind(this, &PlotScript2::DisableParticle);
    _waitsForFirstTap = false;
    _particleScared->GetGameObject().SetActive(false);
}

void PlotScript2::MoveCompanionTo(const engine::Transform& point)
{
    // The companion jumps to the point in one step, with no walk. Position is copied in world
    // space but rotation relative to the parent, so the facing matches the point only while both
    // parents are turned alike.
    engine::Transform& companion = _powerUnit->GetTransform();
    companion.SetPosition(point.Position());
    companion.SetLocalRotation(point.LocalRotation());
}

void PlotScript2::OnContestWon()
{
    _powerUnit->Idle();
}

void PlotScript2::OnBossAtRest()
{
    _cameraController->EnableFinalCamera();
    StartCoroutine(DelayedPlayerWin());
    // The companion is placed at the start of the ending, so it already stands there during the
    // wait before the cheer.
    MoveCompanionTo(*_powerWinPoint);
}

engine::Routine PlotScript2::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    // The companion's cheer hangs on the same test as the player's finish: if the player cannot
    // finish, neither celebrates.
    if (!PlayerCanFinish())
        co_return;
    _powerUnit->Win();
    _player->OnFinish();
}

} // namespace Gameplay
