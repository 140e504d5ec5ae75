/*
 * Changes the time scale, tracing only real changes, and puts the shared clock values back to
 * their starting state.
 */
#include "engine/core/Time.h"

#include "engine/core/Trace.h"

namespace engine {

void Time::SetTimeScale(double scale)
{
    // A negative scale such as -2 counts as 0.
    if (scale < 0.0)
        scale = 0.0;
    if (scale == _timeScale)
        return;
    _timeScale = scale;
    Trace::Write("timescale", {{"value", scale}});
}

void Time::Reset()
{
    _deltaTime = _unscaledDeltaTime = 0.0;
    _fixedDeltaTime = 0.02;
    _time = _unscaledTime = _fixedTime = 0.0;
    _timeScale = 1.0;
    _frameCount = 0;
    _inFixedStep = false;
}

} // namespace engine
