#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <memory>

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
class PlotScript2 : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PlotScript2>& f);

    // Builds the player filter over the checker on this object, hides the ruler and the boss level's elements,
    // finds the game window.
    void Awake() override;
    // Runs the opening.
    void Start() override;
    // Normal time again, also when the level goes while the boss flies.
    void OnDestroy() override;

    // The player entered the zone.
    void OnFinish(Unit::PlayerUnit& player);
    // The player reached the point in front of the boss.
    void StartFinishFight();
    void BossWin();
    void PlayerWin();
    // The first tap: the fear effect goes.
    void DisableParticle();

private:
    engine::Routine DelayedPreStart();
    engine::Routine DelayedGameStart();
    engine::Routine DelayedPlayerWin();
    void OnBossStopMoving();
    void ShowRuler();
    void MoveCompanionTo(const engine::Transform& point);

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<TapBar> _tapBar;
    engine::Ref<CameraController> _cameraController;
    // Hidden when the script is created, shown when the boss dies.
    engine::Ref<engine::GameObject> _finishRuler;
    // Hidden at once when the script is created.
    engine::Ref<engine::CanvasGroup> _bossLevelCanvasGroup;
    // Where the companion stands during the run, and for the ending.
    engine::Ref<engine::Transform> _powerPoint;
    engine::Ref<engine::Transform> _powerWinPoint;
    // The global time scale while the knocked-out boss flies.
    float _timeScaleRatio = 1.6f;
    // Seconds of the opening fight.
    float _preStartDelay = 3.0f;
    // Seconds from the end of the opening fight to the game window coming back.
    float _startDelay = 2.0f;
    engine::Ref<PowerUnit> _powerUnit;
    // Seconds from the boss coming to rest to the player's finish.
    float _playerWinDelay = 2.0f;
    // Shown until the first tap.
    engine::Ref<engine::ParticleSystem> _particleScared;
    engine::Ref<IGameWindow> _gameWindow;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    engine::Ref<Unit::PlayerUnit> _player;
    bool _waitsForFirstTap = false;
};

} // namespace Gameplay
