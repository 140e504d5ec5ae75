#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <cstdint>
#include <memory>

namespace Unit {
class PlayerUnit;
}

namespace Gameplay {

// A saw on the track: each new trigger contact with the player cuts its power once by _subtractedValue. A
// movable saw slides its _movablePart from side to side between the borders, every frame from creation.
class SawObstacle : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SawObstacle>& f);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnPlayerTouched(Unit::PlayerUnit& player);
    // One frame of sliding along the part's own right axis; the turn comes on the frame after a border is met.
    void Move();

    int MoveDirection() const { return _moveDirection; }
    int32_t SubtractedValue() const { return _subtractedValue; }
    bool IsMovable() const { return _isMovable; }
    engine::Transform* MovablePart() const { return _movablePart.Get(); }
    float MoveSpeed() const { return _moveSpeed; }
    float LeftBorder() const { return _leftBorder; }
    float RightBorder() const { return _rightBorder; }

private:
    // Power cut per touch.
    int32_t _subtractedValue = 0;
    engine::Ref<Common::CollisionChecker> _checker;
    bool _isMovable = false;
    engine::Ref<engine::Transform> _movablePart;
    // Units per second.
    float _moveSpeed = 1.0f;
    // +1 toward the right border, -1 toward the left.
    int32_t _startMoveDirection = 1;
    // Smallest and largest local x of the movable part.
    float _leftBorder = -1.65f;
    float _rightBorder = 1.65f;
    std::unique_ptr<Common::CollisionEvents<Unit::PlayerUnit>> _collisionEvents;
    int32_t _moveDirection = 1;
};

} // namespace Gameplay
