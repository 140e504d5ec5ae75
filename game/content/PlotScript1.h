#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <memory>
#include <vector>

namespace Unit {
class BossUnit;
class PlayerUnit;
} // namespace Unit

namespace Gameplay {

class CameraController;
class IGameWindow;
class Serane;
class TapBar;

// The finish zone of the captive story: the captive cries for help before the run, the boss guards her at the
// finish, and beating the boss in the tapping contest frees her while the player looks on.
class PlotScript1 : public engine::Behaviour
{
public:
    // Seconds from the switch to the player shot to the game window coming back.
    static constexpr float GAME_WINDOW_SHOW_DELAY = 1.5f;

    static void Reflect(engine::Fields<PlotScript1>& f);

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
    // The first tap: the boss level's elements show, the fear marks go.
    void DisablingParticle();

private:
    engine::Routine Opening();
    void OnBossStopMoving();
    void ShowRuler();
    void SetPlayerVisible(bool visible);
    engine::Routine DelayedDropRopes();
    engine::Routine DelayedPlayerWin();

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<TapBar> _tapBar;
    engine::Ref<CameraController> _cameraController;
    engine::Ref<Serane> _serane;
    // Hidden when the script is created, shown when the boss dies.
    engine::Ref<engine::GameObject> _finishRuler;
    // Seconds of the opening scene.
    float _playerStartDelay = 2.0f;
    // The global time scale while the knocked-out boss flies.
    float _timeScaleRatio = 1.6f;
    // Seconds from the boss coming to rest to the captive standing up.
    float _seraneCelebrateDelay = 3.0f;
    // Seconds from the captive standing up to the player's finish.
    float _playerWinDelay = 5.0f;
    engine::Ref<engine::ParticleSystem> _playerScared;
    // Hidden at once when the script is created.
    engine::Ref<engine::CanvasGroup> _bossLevelCanvasGroup;
    // The player's model: every renderer under it is hidden while the captive's shot plays. May be empty.
    engine::Ref<engine::GameObject> _playerRenderer;
    engine::Ref<IGameWindow> _gameWindow;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    engine::Ref<Unit::PlayerUnit> _player;
    // The renderers hidden with the player model, to show exactly those again.
    std::vector<engine::Ref<engine::MeshRenderer>> _hiddenRenderers;
    bool _waitsForFirstTap = false;
};

} // namespace Gameplay
