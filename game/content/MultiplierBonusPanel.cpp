/*
 * Sweeps a pointer between two ends and works out each frame which range it stands in.
 * StartMovePointer builds a looping tween sequence and starts a coroutine whose checks store the
 * current index and factor, raising the change event when the index differs. StopMovePointer ends
 * both and reports the stored factor. The layout methods work on the same sweep and list, dividing
 * the span into shares and fitting neighbours to an edited range.
 */
#include "game/content/MultiplierBonusPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <glm/common.hpp>

#include <fmt/format.h>

namespace Gameplay {

void MultiplierBonusPanel::Reflect(engine::Fields<MultiplierBonusPanel>& f)
{
    f.Field("_moveDuration", &MultiplierBonusPanel::_moveDuration)
        .Field("_isInverseMove", &MultiplierBonusPanel::_isInverseMove)
        .Field("_moveCurve", &MultiplierBonusPanel::_moveCurve)
        .Field("_moveType", &MultiplierBonusPanel::_moveType)
        .Field("_moveRangePointer", &MultiplierBonusPanel::_moveRangePointer)
        .Field("_pointer", &MultiplierBonusPanel::_pointer)
        .Field("_multiplierBonusDatas", &MultiplierBonusPanel::_multiplierBonusDatas);
}

void MultiplierBonusPanel::Start()
{
    StartMovePointer();
}

void MultiplierBonusPanel::StartMovePointer()
{
    // Stopping is final, also when it comes before the first frame.
    if (_stopped)
        return;
    const float min = _moveRangePointer.x;
    const float max = _moveRangePointer.y;
    engine::Transform& pointer = *_pointer;
    _moveSequence = engine::Tweens::NewSequence().SetTarget(*this);
    switch (_moveType) {
    case MoveType::LocalRotate: {
        // With a sweep of -60 to 60, the inverse flag makes the pointer run from 60 to -60 and
        // back.
        const float from = _isInverseMove ? max : min;
        const float to = _isInverseMove ? min : max;
        const glm::vec3 euler = pointer.LocalEulerAngles();
        pointer.SetLocalEulerAngles({euler.x, euler.y, from});
        _moveSequence
            .Append(engine::Tweens::LocalRotate(pointer, {euler.x, euler.y, to}, _moveDuration).SetEase(_moveCurve))
            .Append(engine::Tweens::LocalRotate(pointer, {euler.x, euler.y, from}, _moveDuration).SetEase(_moveCurve));
        break;
    }
    case MoveType::LocalMove: {
        glm::vec3 position = pointer.LocalPosition();
        position.x = min;
        pointer.SetLocalPosition(position);
        _moveSequence.Append(engine::Tweens::LocalMoveX(pointer, max, _moveDuration).SetEase(_moveCurve))
            .Append(engine::Tweens::LocalMoveX(pointer, min, _moveDuration).SetEase(_moveCurve));
        break;
    }
    default:
        // A bad asset leaves the pointer still rather than ending the game.
        _moveSequence.Kill();
        engine::Log::Error(fmt::format("MultiplierBonusPanel on {0}: _moveType {1} is out of range.",
                                       GetGameObject().Name(), static_cast<int>(_moveType)));
        // Returning here skips the coroutine as well, so no range is tracked frame by frame.
        return;
    }
    // The second leg ends where the first begins, so restarting shows no jump. A full cycle lasts
    // twice _moveDuration.
    _moveSequence.SetLoops(-1, engine::LoopType::Restart);
    _checkerChangeMultiply = StartCoroutine(CheckerChangeMultiply());
}

void MultiplierBonusPanel::StopMovePointer()
{
    if (_stopped)
        return;
    // Set before the event is raised, so a handler that calls StopMovePointer again returns at
    // once.
    _stopped = true;
    // The handle is empty if the pointer is stopped before it ever started.
    if (_checkerChangeMultiply)
        StopCoroutine(_checkerChangeMultiply);
    _checkerChangeMultiply = {};
    _moveSequence.Kill();
    OnGetFinalMultiplyValue.Invoke(_currentMultiplyValue);
}

engine::Routine MultiplierBonusPanel::CheckerChangeMultiply()
{
    // The loop has no exit of its own; it runs until StopMovePointer stops the coroutine.
    while (true) {
        CheckCurrentMultiply();
        co_await engine::NextFrame{};
    }
}

float MultiplierBonusPanel::PointerPosition() const
{
    if (_moveType == MoveType::LocalMove)
        return _pointer->LocalPosition().x;
    const float angle = _pointer->LocalEulerAngles().z;
    // Angles above 180 are brought to the negative side to match ranges with negative bounds: 300
    // becomes -60, while 180 stays 180.
    return angle > 180.0f ? angle - 360.0f : angle;
}

void MultiplierBonusPanel::CheckCurrentMultiply()
{
    const float position = PointerPosition();
    // Where ranges overlap or share a bound, the later one is current.
    int found = -1;
    // The loop runs to the end without a break: with ranges -60..0 and 0..60, position 0 selects
    // index 1.
    for (int i = 0; i < static_cast<int>(_multiplierBonusDatas.size()); ++i)
        if (_multiplierBonusDatas[static_cast<size_t>(i)].Contains(position))
            found = i;
    // In a gap between ranges the last factor stays current, and staying inside one range raises
    // no event.
    if (found < 0 || found == _currentRangeIndex)
        return;
    _currentRangeIndex = found;
    _currentMultiplyValue = _multiplierBonusDatas[static_cast<size_t>(found)].MultiplyScoreValue();
    OnChangeMultiplyValue.Invoke(_currentMultiplyValue);
}

void MultiplierBonusPanel::RecalculateAllRanges()
{
    // This lays out equal shares again, so bounds edited by hand are lost.
    InitRanges();
    for (MultiplierBonusData& range : _multiplierBonusDatas) {
        range.Init(*this);
        RecalculateRanges(range);
    }
}

void MultiplierBonusPanel::InitRanges()
{
    if (_multiplierBonusDatas.empty())
        _multiplierBonusDatas.emplace_back();
    _multiplierBonusDatas.back().Init(*this);
    AverageValues();
}

void MultiplierBonusPanel::AverageValues()
{
    // Also keeps the division below from dividing by zero.
    if (_multiplierBonusDatas.empty())
        return;
    const float min = _moveRangePointer.x;
    const float max = _moveRangePointer.y;
    // The span of the sweep, whether or not it crosses 0.
    const float step = (max - min) / static_cast<float>(_multiplierBonusDatas.size());
    for (size_t i = 0; i < _multiplierBonusDatas.size(); ++i) {
        MultiplierBonusData& range = _multiplierBonusDatas[i];
        // Three ranges over -60..60 give a step of 40: -60..-20, -20..20 and 20..60. The clamp
        // keeps rounding from passing the ends, and needs min to be no greater than max.
        const float low = glm::clamp(min + step * static_cast<float>(i), min, max);
        const float high = glm::clamp(min + step * static_cast<float>(i + 1), min, max);
        range.Init(*this);
        range.ChangeOffset({low, high});
    }
}

void MultiplierBonusPanel::RecalculateRanges(MultiplierBonusData& range)
{
    const int index = IndexOf(range);
    if (index < 0)
        return;
    const size_t i = static_cast<size_t>(index);
    if (i == 0) {
        range.ChangeMinOffsetValue(_moveRangePointer.x);
    } else {
        MultiplierBonusData& previous = _multiplierBonusDatas[i - 1];
        if (range.MinMaxOffset().x < previous.MinMaxOffset().x) {
            range.ChangeMinOffsetValue(previous.MinMaxOffset().x);
            return;
        }
        // Moving this range's start to -30 turns a previous range of -60..-20 into -60..-30.
        previous.ChangeMaxOffsetValue(range.MinMaxOffset().x);
    }
    if (i + 1 == _multiplierBonusDatas.size()) {
        range.ChangeMaxOffsetValue(_moveRangePointer.y);
        return;
    }
    MultiplierBonusData& next = _multiplierBonusDatas[i + 1];
    // If this range ends at 0, a next range of -20..20 becomes 0..20. An end of 30 lies beyond
    // that neighbour, so it falls back to -20.
    if (range.MinMaxOffset().y <= next.MinMaxOffset().y)
        next.ChangeMinOffsetValue(range.MinMaxOffset().y);
    else
        range.ChangeMaxOffsetValue(next.MinMaxOffset().x);
}

// Compares addresses, not values, so the argument must be an element of the list itself; a copy
// gives -1 and RecalculateRanges then does nothing.
int MultiplierBonusPanel::IndexOf(const MultiplierBonusData& range) const
{
    for (size_t i = 0; i < _multiplierBonusDatas.size(); ++i)
        if (&_multiplierBonusDatas[i] == &range)
            return static_cast<int>(i);
    return -1;
}

} // namespace Gameplay
