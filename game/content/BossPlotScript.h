#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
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
class TapBar;

// What the two boss stories share at their finish: the zone leads the player to the boss, a stronger boss wins at
// once, otherwise the tapping contest decides, and a beaten boss flies at raised time until it comes to rest.
class BossPlotScript : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossPlotScript>& f);

    // Builds the player filter over the checker on this object, hides the ruler and the boss level's elements,
    // finds the game window.
    void Awake() override;
    // Normal time again, also when the level goes while the boss flies.
    void OnDestroy() override;

    // The player entered the zone.
    void OnFinish(Unit::PlayerUnit& player);
    // The player reached the point in front of the boss.
    void StartFinishFight();
    void BossWin();
    void PlayerWin();

protected:
    // The story's own part of a won contest, just before the boss is knocked out.
    virtual void OnContestWon() {}
    // The knocked-out boss came to rest; time is still raised.
    virtual void OnBossAtRest() = 0;

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<Unit::BossUnit> _boss;
    engine::Ref<TapBar> _tapBar;
    engine::Ref<CameraController> _cameraController;
    // Hidden when the script is created, shown when the boss dies.
    engine::Ref<engine::GameObject> _finishRuler;
    // Hidden at once when the script is created.
    engine::Ref<engine::CanvasGroup> _bossLevelCanvasGroup;
    // The global time scale while the knocked-out boss flies.
    float _timeScaleRatio = 1.6f;
    engine::Ref<IGameWindow> _gameWindow;
    engine::Ref<Unit::PlayerUnit> _player;

private:
    void ShowRuler();
    void BossCameToRest();

    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
};

} // namespace Gameplay
