#include "engine/render/RenderScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int SETTLING_FRAMES = 5;
// Inside the budget by this much counts towards a step up: a frame just inside it has no room for more pixels.
constexpr double ROOM = 0.92;
} // namespace

bool RenderScaler::Feed(double frameSeconds)
{
    if (_skip > 0) {
        --_skip;
        return false;
    }
    if (!(frameSeconds > 0.0) || frameSeconds > STALL)
        return false;
    _frames[_count++] = frameSeconds;
    if (_count < WINDOW)
        return false;
    _count = 0;
    std::array<double, WINDOW> sorted = _frames;
    std::nth_element(sorted.begin(), sorted.begin() + WINDOW / 2, sorted.end());
    _lastMedian = sorted[WINDOW / 2];
    const int before = _step;
    if (!Judge(_lastMedian))
        return false;
    _skip = SETTLING_FRAMES;
    return _step != before;
}

bool RenderScaler::Judge(double median)
{
    const int last = static_cast<int>(STEPS.size()) - 1;
    if (median > _budget) {
        _goodWindows = 0;
        if (_trying) {
            // The step up was too much: back to where it held, and wait longer before trying again.
            _trying = false;
            _patience = std::min(_patience * 2, MOST_PATIENCE);
            _step = std::min(_step + 1, last);
            return true;
        }
        if (_step == last)
            return false;
        // Drawing cost follows the pixels: jump straight to the step whose pixels fit the budget.
        const float wanted = STEPS[_step] * static_cast<float>(std::sqrt(_budget / median));
        int step = _step + 1;
        while (step < last && STEPS[step] > wanted)
            ++step;
        _step = step;
        return true;
    }
    _trying = false;
    if (median > _budget * ROOM || _step == 0) {
        _goodWindows = 0;
        return false;
    }
    if (++_goodWindows < _patience)
        return false;
    _goodWindows = 0;
    _trying = true;
    --_step;
    return true;
}

} // namespace engine
