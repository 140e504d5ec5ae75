#pragma once

#include <cstdint>

namespace engine {

// Game time. All values are set by the frame loop; nothing here reads a clock.
class Time
{
public:
    // Scaled frame time in seconds; inside a fixed step, the fixed step.
    static double DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static double UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(double seconds) { _fixedDeltaTime = seconds; }
    // Game seconds since the start (scaled).
    static double CurrentTime() { return _inFixedStep ? _fixedTime : _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static double FixedTime() { return _fixedTime; }
    static int64_t FrameCount() { return _frameCount; }
    static double TimeScale() { return _timeScale; }
    static void SetTimeScale(double scale);
    static bool InFixedStep() { return _inFixedStep; }
    // The longest frame the game is allowed to see, in unscaled seconds.
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3.0;

private:
    friend class Runtime;
    static void Reset();

    static inline double _deltaTime = 0.0;
    static inline double _unscaledDeltaTime = 0.0;
    static inline double _fixedDeltaTime = 0.02;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _timeScale = 1.0;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
