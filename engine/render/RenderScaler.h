#pragma once

#include <array>

namespace engine {

// Chooses the resolution the 3D scene is drawn at from measured frame times, so a slow machine (software
// drawing, a weak GPU) keeps its frame rate: frames over the budget step the scale down, a long run of frames
// inside it tries a step up again, and a step up that turns out too slow waits twice as long before the next try.
// Pure arithmetic; the window loop feeds it and applies what it chooses.
class RenderScaler
{
public:
    // From full resolution down; the last step draws a sixteenth of the pixels (WebGL drawn in software on two
    // cores needs it for a phone's view).
    static constexpr std::array<float, 9> STEPS = {1.0f, 0.85f, 0.72f, 0.6f, 0.5f, 0.42f, 0.34f, 0.29f, 0.25f};
    // Frames judged together: their median is the frame time.
    static constexpr int WINDOW = 30;
    // Windows inside the budget before the first try of a step up.
    static constexpr int PATIENCE = 4;
    static constexpr int MOST_PATIENCE = 64;
    // Frames longer than this are a stall (a level building, a hidden tab), not the drawing's cost.
    static constexpr double STALL = 1.0;

    // `budget`: the longest frame, in seconds, that still holds the wanted rate.
    explicit RenderScaler(double budget) : _budget(budget) {}

    // One frame's seconds; true when the scale changed with it.
    bool Feed(double frameSeconds);
    float Scale() const { return STEPS[_step]; }
    // The median frame time of the last full window (0 before the first).
    double LastMedian() const { return _lastMedian; }

private:
    bool Judge(double median);

    double _budget;
    int _step = 0;
    std::array<double, WINDOW> _frames{};
    int _count = 0;
    // The frames right after a change are not counted: the new targets are being made.
    int _skip = 0;
    int _goodWindows = 0;
    int _patience = PATIENCE;
    // Set after a step up, until a window has judged it.
    bool _trying = false;
    double _lastMedian = 0.0;
};

} // namespace engine
