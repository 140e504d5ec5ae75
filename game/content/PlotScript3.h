#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <memory>

namespace Unit {
class PlayerUnit;
}

namespace Gameplay {

class CameraController;
class FlirtingSerane;
class IGameWindow;

// The finish zone of the flirting story: an opening where the story character calls the player over, a run with
// hearts on the player's saw, and an ending where the player walks up to her and celebrates. No boss.
class PlotScript3 : public engine::Behaviour
{
public:
    // Seconds from the switch to the player shot to the game window coming back.
    static constexpr float GAME_WINDOW_SHOW_DELAY = 1.0f;
    // Seconds from the switch to the player shot to the hearts on the saw.
    static constexpr float HORNY_SAW_DELAY = 1.0f;

    static void Reflect(engine::Fields<PlotScript3>& f);

    // Builds the player filter over the checker on this object, hides the ruler and finds the game window.
    void Awake() override;
    // Runs the opening.
    void Start() override;
    void OnDestroy() override;

    // The player entered the zone.
    void OnFinish(Unit::PlayerUnit& player);
    // The player reached the finish point.
    void Finish();
    // The first tap: the hearts go off, also if they have not started yet.
    void DisableParticle();

private:
    engine::Routine Opening();
    engine::Routine StartGameplay();
    engine::Routine DelayedParticlePlay();
    engine::Routine DelayedPlayerWin();

    engine::Ref<engine::Transform> _finishPoint;
    // Hidden when the script is created; this story never shows it.
    engine::Ref<engine::GameObject> _finishRuler;
    engine::Ref<CameraController> _cameraController;
    engine::Ref<FlirtingSerane> _flirtingSerane;
    // Seconds the opening bubble shows before the run is prepared.
    float _bubbleDelay = 1.0f;
    // Further seconds before the game window returns.
    float _gameplayDelay = 1.0f;
    // Seconds from standing at the finish point to the player's finish.
    float _playerWinDelay = 1.0f;
    engine::Ref<engine::ParticleSystem> _hornySaw;
    engine::Ref<engine::ParticleSystem> _finishHornySaw;
    engine::Ref<IGameWindow> _gameWindow;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    engine::Ref<Unit::PlayerUnit> _player;
    bool _waitsForFirstTap = false;
};

} // namespace Gameplay
