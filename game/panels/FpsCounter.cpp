/*
 * Averages frames over unscaled time, so slowing or pausing the game clock does not alter the
 * figure.
 */
#include "game/panels/FpsCounter.h"

#include "engine/core/Time.h"

#include <cmath>
#include <fmt/format.h>

namespace UI {

void FpsCounter::SetShow(bool value)
{
    _isShow = value;
    _elapsed = 0.0;
    _frames = 0;
    if (_fpsCounter)
        _fpsCounter->SetActive(value);
}

void FpsCounter::Start()
{
    SetShow(_isShow);
}

void FpsCounter::Update()
{
    if (!_isShow || !_fpsText)
        return;
    _elapsed += engine::Time::UnscaledDeltaTime();
    ++_frames;
    if (_elapsed < REFRESH_INTERVAL)
        return;
    // Thirty frames in 0.5 s give "FPS 60"; the check above keeps the divisor at or above the
    // interval.
    _fpsText->SetText(fmt::format("FPS {0}", static_cast<int>(std::lround(_frames / _elapsed))));
    _elapsed = 0.0;
    _frames = 0;
}

} // namespace UI
