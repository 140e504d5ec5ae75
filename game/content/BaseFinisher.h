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
class PlayerUnit;
}

namespace Gameplay {

class CameraController;

// The plain finish zone at the end of a track without a boss. The player who enters walks to the finish point
// under the final shot, stops, turns to face the camera's look point and, _playerWinDelay seconds later, finishes.
class BaseFinisher : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BaseFinisher>& f);

    // Builds the player filter over the checker on this object and hides the ruler.
    void Awake() override;
    void OnDestroy() override;

    // The player entered the zone.
    void OnFinish(Unit::PlayerUnit& player);
    // The player reached the finish point.
    void Finish();

private:
    engine::Routine DelayedPlayerWin();

    engine::Ref<engine::Transform> _finishPoint;
    engine::Ref<CameraController> _cameraController;
    // Hidden when the finisher is created; the plain finish never shows it.
    engine::Ref<engine::GameObject> _finishRuler;
    // Seconds of game time between stopping at the finish point and the player's finish.
    float _playerWinDelay = 2.0f;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    engine::Ref<Unit::PlayerUnit> _player;
};

} // namespace Gameplay
