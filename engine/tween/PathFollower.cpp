/*
 * Moves an object along a SplinePath by keeping a distance from the path's start. Update passes
 * the frame time to Advance, which changes that distance according to the end behaviour, and Place
 * turns it into a position and facing. SetPath and Start call Place directly, so the object sits
 * on the path without waiting for an advance.
 */
#include "engine/tween/PathFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Wraps `value` into [0, period).
double Wrap(double value, double period)
{
    // fmod keeps the sign of `value`, so moving back past the start needs one period added: -1
    // with period 10 becomes 9.
    const double wrapped = std::fmod(value, period);
    return wrapped < 0.0 ? wrapped + period : wrapped;
}

} // namespace

void PathFollower::SetPath(SplinePath* path)
{
    _path.Reset(path);
    _distance = 0.0;
    _direction = 1;
    Place();
}

void PathFollower::Start()
{
    Place();
}

void PathFollower::Update()
{
    Advance(Time::DeltaTime());
}

void PathFollower::Advance(double seconds)
{
    if (!_path)
        return;
    const double length = _path->Length();
    const double step = _speed * seconds;
    if (length <= 0.0) {
        _distance = 0.0;
    } else if (_endBehaviour == PathEndBehaviour::Loop) {
        _distance = Wrap(_distance + step, length);
    } else if (_endBehaviour == PathEndBehaviour::Stop) {
        _distance = std::clamp(_distance + step * _direction, 0.0, length);
    } else {
        // Out and back is one cycle of twice the length.
        const double cycle = Wrap((_direction > 0 ? _distance : 2.0 * length - _distance) + step, 2.0 * length);
        // On a path of length 10, distance 9 outbound plus a step of 3 is cycle 12: distance 8,
        // heading back.
        _direction = cycle <= length ? 1 : -1;
        _distance = cycle <= length ? cycle : 2.0 * length - cycle;
    }
    Place();
}

void PathFollower::Place()
{
    SplinePath* path = _path.Get();
    if (!path)
        return;
    Transform& transform = GetTransform();
    const float distance = static_cast<float>(_distance);
    transform.SetPosition(path->PointAtDistance(distance));
    if (!_orient)
        return;
    // Negative speed and the way back each reverse the travel, so together they cancel out.
    const float heading = (_speed < 0.0f ? -1.0f : 1.0f) * static_cast<float>(_direction);
    transform.SetRotation(
        Transform::LookRotation(path->DirectionAtDistance(distance) * heading, path->GetTransform().Up()));
}

} // namespace engine
