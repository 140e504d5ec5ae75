#pragma once

#include <functional>

namespace engine {

// Paces the window loop and measures frame time. The only engine code that reads the wall clock.
// With a vsync that really blocks, presenting paces the loop; otherwise (no vsync, or a driver whose swap
// returns at once, as the offscreen one does) the pacer sleeps to the target frame rate. The game sees the
// measured frame time, so its logic is the same on 60 Hz and 144 Hz displays.
class FramePacer
{
public:
    using Clock = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;
    static constexpr double FALLBACK_FRAME_RATE = 60.0;
    // Frames in a row much shorter than a refresh that show a swap does not wait for vsync.
    static constexpr int QUICK_FRAMES_WITHOUT_VSYNC = 20;

    // Defaults to the steady clock and a thread sleep; tests pass their own.
    FramePacer(Clock clock = {}, Sleep sleep = {});

    // Vsync is on at `refreshRate` Hz (0 when unknown). Whether the swap really waits is watched every frame.
    void SetVsync(bool enabled, double refreshRate);
    bool SleepsToTarget() const { return !_vsync; }

    // Call once a frame after presenting. Waits when the frame came too early for `targetFrameRate` (-1 or 0:
    // the display's rate) and returns the seconds since the previous call.
    double EndFrame(int targetFrameRate);
    // The next frame counts from now (after a pause, so the game does not see the pause as one long frame).
    void Restart();

private:
    double Period(int targetFrameRate) const;

    Clock _clock;
    Sleep _sleep;
    bool _vsync = false;
    double _refreshRate = 0.0;
    int _quickFrames = 0;
    double _last = 0.0;
    double _deadline = 0.0;
};

} // namespace engine
