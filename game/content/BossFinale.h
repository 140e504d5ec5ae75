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

// The fight at the end of a boss level, shared by the boss finisher and the boss stories. The zone leads the
// player to the boss; a stronger boss knocks it out at once, otherwise the tapping contest decides. A beaten boss
// flies over the multiplier ruler with time at _timeScaleRatio until its ragdoll rests or _maxFlightDuration has
// passed; then the owner stages its own ending. Time is normal again whenever the flight stops: at the rest, at
// the cap, when the player dies, when the zone is switched off or destroyed.
class BossFinale : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossFinale>& f);

    // Builds the player filter over the checker on this object and hides the ruler.
    void Awake() override;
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

protected:
    // The owner's part of the player entering the zone, before the fight.
    virtual void OnZoneEntered() {}
    // The owner's part of a won contest, just before the boss is knocked out.
    virtual void OnContestWon() {}
    // The flight is over: time is normal, the factor text is shrinking and the ruler's zones are closed.
    virtual void OnBossAtRest() = 0;
    // A player who died while the ending waited does not celebrate.
    bool PlayerCanFinish() const;

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<TapBar> _tapBar;
    engine::Ref<CameraController> _cameraController;
    // The ruler of multiplier zones: hidden until the boss dies.
    engine::Ref<engine::GameObject> _finishRuler;
    // The global time scale while the knocked-out boss flies.
    float _timeScaleRatio = 1.6f;
    // Game seconds after which a flight that has not come to rest (a boss thrown off the world) counts as over.
    float _maxFlightDuration = 12.0f;
    engine::Ref<Unit::PlayerUnit> _player;

private:
    void ShowRuler();
    // The zones stop reporting: a boss still sliding after a capped flight must not bring the factor back.
    void CloseRuler();
    void EndFlight();
    void RestoreTimeScale();
    engine::Routine FlightLimit();

    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    bool _bossFlying = false;
    engine::Coroutine _flightLimit;
};

} // namespace Gameplay
