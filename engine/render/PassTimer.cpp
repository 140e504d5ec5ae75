/*
 * Adds up wall time per pass in file-level state. Begin sets the starting time; each Mark charges
 * the time since the previous Begin or Mark to its pass and moves the start on, so marks must
 * follow the order of drawing.
 */
#include "engine/render/PassTimer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
bool enabled = false;
Clock::time_point last;
std::vector<std::pair<std::string_view, double>> totals;
} // namespace

void PassTimer::Enable(bool on)
{
    enabled = on;
}

bool PassTimer::Enabled()
{
    return enabled;
}

void PassTimer::Begin()
{
    if (!enabled)
        return;
    glFinish();
    last = Clock::now();
}

void PassTimer::Mark(std::string_view pass)
{
    if (!enabled)
        return;
    glFinish();
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& total) { return total.first == pass; });
    // The view is stored, not the text, so a name must outlive the totals.
    if (found == totals.end())
        totals.emplace_back(pass, seconds);
    else
        found->second += seconds;
}

const std::vector<std::pair<std::string_view, double>>& PassTimer::Totals()
{
    return totals;
}

void PassTimer::Reset()
{
    totals.clear();
}

} // namespace engine
