#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Wall time of each drawing pass, for benchmarks. While it is on, each mark waits for the GPU to finish, so the
// time between two marks is the work of the pass between them; that waiting slows the frame, so frame figures are
// taken with it off. Off, a mark costs one branch.
class PassTimer
{
public:
    static void Enable(bool enabled);
    static bool Enabled();
    // Where a frame's drawing starts.
    static void Begin();
    // The end of the pass called `pass` (a string literal).
    static void Mark(std::string_view pass);
    // Seconds spent in each pass since the last reset, in the order the passes first ran.
    static const std::vector<std::pair<std::string_view, double>>& Totals();
    static void Reset();
};

} // namespace engine
