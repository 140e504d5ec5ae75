/*
 * Runs the contest as a tug between presses counted in Update and a drain applied by a coroutine,
 * both writing _currentBarValue. StartTap sets the value and launches TappingRoutine, which loops
 * until the value leaves the open range 0 to 1 and then raises one result event. _isStartTapping
 * gates the presses and tells OnDestroy whether the hand and the beat still need stopping.
 */
#include "game/content/TapBar.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/panels/HandUI.h"
#include "game/services/MySound.h"

#include <fmt/format.h>

namespace Gameplay {

void TapBar::Awake()
{
    // The negated range test also catches NaN. It only logs; StartTap does not refuse the value.
    if (!(_defaultBarRatio > 0.0f && _defaultBarRatio < 1.0f))
        engine::Log::Error(fmt::format("TapBar on {0}: _defaultBarRatio {1} must lie strictly between 0 and 1.",
                                       GetGameObject().Name(), _defaultBarRatio));
}

void TapBar::OnDestroy()
{
    if (!_isStartTapping)
        return;
    UI::HandUI::Stop();
    Infrastructure::MySound::StopContestBeat();
}

void TapBar::Update()
{
    if (!_isStartTapping || !engine::Input::GetMouseButtonDown(0))
        return;
    _currentBarValue += _tapValue;
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::TapBar);
    OnBarValueChangedEvent.Invoke();
}

void TapBar::StartTap()
{
    // Without this stop, the old routine would go on draining the same value beside the new one.
    if (_tappingRoutine) {
        StopCoroutine(_tappingRoutine);
        _tappingRoutine = {};
        UI::HandUI::Stop();
    }
    _currentBarValue = _defaultBarRatio;
    OnStartTapEvent.Invoke();
    if (_tapPoint)
        UI::HandUI::TapAtTarget(*_tapPoint, HAND_TAP_COUNT);
    _isStartTapping = true;
    Infrastructure::MySound::StartContestBeat();
    _tappingRoutine = StartCoroutine(TappingRoutine());
}

engine::Routine TapBar::TappingRoutine()
{
    // A misconfigured start is decided a frame late, so the callers that subscribe after StartTap still hear it.
    if (!IsUndecided())
        co_await engine::NextFrame{};
    while (IsUndecided()) {
        // The value is tested after the drain: with a drain of 0.001, a tap to 1.0005 falls back
        // to 0.9995 and the contest goes on.
        co_await engine::NextFrame{};
        _currentBarValue -= _loweringSpeed;
        OnBarValueChangedEvent.Invoke();
    }
    // The contest is closed before the result is raised, so a handler may call StartTap again
    // without this routine undoing the new contest's state.
    _tappingRoutine = {};
    UI::HandUI::Stop();
    _isStartTapping = false;
    Infrastructure::MySound::StopContestBeat();
    if (_currentBarValue > 0.0f)
        OnTappingSuccessfulEvent.Invoke();
    else
        OnTappingFailEvent.Invoke();
}

} // namespace Gameplay
