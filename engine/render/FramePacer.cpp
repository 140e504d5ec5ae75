#include "engine/render/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A frame shorter than this is not a frame the game should see.
constexpr double SHORTEST_FRAME = 1e-4;
} // namespace

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : _clock(clock ? std::move(clock) : Clock(SteadySeconds)), _sleep(sleep ? std::move(sleep) : Sleep(SleepSeconds))
{
    Restart();
}

void FramePacer::SetVsync(bool enabled, double refreshRate)
{
    _vsync = enabled;
    _refreshRate = refreshRate;
    _quickFrames = 0;
}

double FramePacer::Period(int targetFrameRate) const
{
    if (targetFrameRate > 0)
        return 1.0 / targetFrameRate;
    return 1.0 / (_refreshRate > 0.0 ? _refreshRate : FALLBACK_FRAME_RATE);
}

double FramePacer::EndFrame(int targetFrameRate)
{
    if (_vsync) {
        // A swap that waits for vsync makes every frame about a refresh long.
        const double refresh = 1.0 / (_refreshRate > 0.0 ? _refreshRate : FALLBACK_FRAME_RATE);
        _quickFrames = _clock() - _last < refresh * 0.5 ? _quickFrames + 1 : 0;
        if (_quickFrames >= QUICK_FRAMES_WITHOUT_VSYNC)
            _vsync = false;
    }
    if (!_vsync) {
        const double period = Period(targetFrameRate);
        const double now = _clock();
        _deadline += period;
        if (_deadline > now)
            _sleep(_deadline - now);
        else
            // Late: the next frame is due a period from now; rushing to catch up would only jitter.
            _deadline = now;
    }
    const double now = _clock();
    const double elapsed = std::max(now - _last, SHORTEST_FRAME);
    _last = now;
    return elapsed;
}

void FramePacer::Restart()
{
    _last = _clock();
    _deadline = _last;
}

} // namespace engine
