#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <memory>

namespace Unit {
class BossUnit;
class PlayerUnit;
} // namespace Unit

namespace Gameplay {

class CameraController;
class TapBar;

// The finish zone of a boss level. The player walks to the finish point in front of the boss; a stronger boss
// knocks it out at once, otherwise the tapping contest decides. A won contest throws the boss over the multiplier
// ruler with time running at _timeScaleRatio until the ragdoll rests; the player finishes _playerWinDelay later.
class BossFinisher : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossFinisher>& f);

    // Builds the player filter over the checker on this object and hides the ruler.
    void Awake() override;
    // The raised time scale never outlives the finale, however the level goes away.
    void OnDisable() override;
    void OnDestroy() override;

    // The player entered the zone.
    void OnFinish(Unit::PlayerUnit& player);
    // The player reached the finish point: the fight is decided.
    void StartFinishFight();
    // The boss knocks the player out; the level is lost through the player's death.
    void BossWin();
    // The contest is won: the boss is knocked out and flies.
    void PlayerWin();

    bool IsBossFlying() const { return _bossFlying; }

private:
    void ShowRuler();
    void OnBossStopMoving();
    void RestoreTimeScale();
    engine::Routine DelayedPlayerWin();
    engine::Routine FlightLimit();

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<CameraController> _cameraController;
    // The ruler of multiplier zones: hidden until the boss dies.
    engine::Ref<engine::GameObject> _finishRuler;
    // Seconds of game time between the boss's rest and the player's finish.
    float _playerWinDelay = 2.0f;
    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<TapBar> _tapBar;
    // The global time scale while the knocked-out boss flies.
    float _timeScaleRatio = 1.6f;
    // Game seconds after which a flight that has not come to rest (a boss thrown off the world) counts as over.
    float _maxFlightDuration = 12.0f;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    engine::Ref<Unit::PlayerUnit> _player;
    bool _bossFlying = false;
    engine::Coroutine _flightLimit;
};

} // namespace Gameplay
