#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/BossPlotScript.h"

namespace Unit {
class BossUnit;
class PlayerUnit;
} // namespace Unit

namespace Gameplay {

class CameraController;
class IGameWindow;
class PowerUnit;
class TapBar;

// The finish zone of the companion story: the companion fights the boss before the run and begs for help, the
// player beats the boss in the tapping contest, and the companion celebrates beside the player.
class PlotScript2 : public BossPlotScript
{
public:
    static void Reflect(engine::Fields<PlotScript2>& f);

    // Runs the opening.
    void Start() override;
    // Also leaves the first tap, which the game window outliving the level would otherwise keep.
    void OnDestroy() override;

    // The first tap: the fear effect goes.
    void DisableParticle();

protected:
    void OnContestWon() override;
    void OnBossAtRest() override;

private:
    engine::Routine DelayedPreStart();
    engine::Routine DelayedGameStart();
    engine::Routine DelayedPlayerWin();
    void MoveCompanionTo(const engine::Transform& point);

    // Where the companion stands during the run, and for the ending.
    engine::Ref<engine::Transform> _powerPoint;
    engine::Ref<engine::Transform> _powerWinPoint;
    // Seconds of the opening fight.
    float _preStartDelay = 3.0f;
    // Seconds from the end of the opening fight to the game window coming back.
    float _startDelay = 2.0f;
    engine::Ref<PowerUnit> _powerUnit;
    // Seconds from the boss coming to rest to the player's finish.
    float _playerWinDelay = 2.0f;
    // Shown until the first tap.
    engine::Ref<engine::ParticleSystem> _particleScared;
    bool _waitsForFirstTap = false;
};

} // namespace Gameplay
