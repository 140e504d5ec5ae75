/*
 * Takes power from the player on each reported trigger contact and, on a movable saw, slides one
 * part back and forth. Awake builds the contact relay over _checker and hooks OnPlayerTouched to
 * it, and OnDestroy unhooks it. Update drives only the sliding, so contact and movement share no
 * state.
 */
#include "game/content/SawObstacle.h"

#include "engine/core/Time.h"
#include "game/content/SawBlade.h"
#include "game/services/MySound.h"
#include "game/services/MyVibration.h"
#include "game/units/PlayerUnit.h"

namespace Gameplay {

void SawObstacle::Reflect(engine::Fields<SawObstacle>& f)
{
    f.Field("_subtractedValue", &SawObstacle::_subtractedValue)
        .Field("_checker", &SawObstacle::_checker)
        .Field("_isMovable", &SawObstacle::_isMovable)
        .Field("_movablePart", &SawObstacle::_movablePart)
        .Field("_moveSpeed", &SawObstacle::_moveSpeed)
        .Field("_startMoveDirection", &SawObstacle::_startMoveDirection)
        .Field("_leftBorder", &SawObstacle::_leftBorder)
        .Field("_rightBorder", &SawObstacle::_rightBorder);
}

void SawObstacle::Awake()
{
    if (_isMovable)
        _moveDirection = _startMoveDirection;
    // _checker is dereferenced for every saw, so it must be set even on a still one; _movablePart
    // is needed only when _isMovable is true.
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::PlayerUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &SawObstacle::OnPlayerTouched);
}

void SawObstacle::OnDestroy()
{
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &SawObstacle::OnPlayerTouched);
}

void SawObstacle::Update()
{
    if (_isMovable)
        Move();
}

void SawObstacle::OnPlayerTouched(Unit::PlayerUnit& player)
{
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::SawCut);
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::MediumImpact);
    // Read before RemovePower, because a kill means alive before the cut and dead after it; a body
    // that was already dead is not reported as killed again.
    const bool wasAlive = !player.IsDied();
    player.RemovePower(static_cast<float>(_subtractedValue));
    if (auto* blade = GetComponent<SawBlade>())
        blade->OnCut(player, wasAlive && player.IsDied());
}

void SawObstacle::Move()
{
    engine::Transform& part = *_movablePart;
    const float step = static_cast<float>(engine::Time::DeltaTime()) * _moveSpeed * static_cast<float>(_moveDirection);
    part.Translate(glm::vec3(step, 0.0f, 0.0f), engine::Space::Self);
    const float x = part.LocalPosition().x;
    // The direction is set by side, not flipped. A part that overshot to -1.70 past a border of
    // -1.65 keeps heading right even if a shorter next step leaves it still outside.
    if (x <= _leftBorder)
        _moveDirection = 1;
    else if (x >= _rightBorder)
        _moveDirection = -1;
}

} // namespace Gameplay
