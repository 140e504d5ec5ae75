/*
 * Decides window sizes by arithmetic alone, with no call to SDL. Open refuses an asked size over
 * the limit, otherwise takes the asked, remembered or default size in that order and fits it to
 * the usable area. IsWindowedSize screens both remembered sizes and those a live window reports.
 */
#include "engine/platform/WindowSizing.h"

#include <algorithm>

namespace engine {

// The scale is at most 1, so nothing grows to fill the bounds. 1000x2000 inside 1920x1000 scales
// by 0.5 to 500x1000. The minimum is applied last and wins over the bounds.
glm::ivec2 WindowSizing::FitInside(glm::ivec2 size, glm::ivec2 bounds)
{
    if (bounds.x <= 0 || bounds.y <= 0 || size.x <= 0 || size.y <= 0)
        return glm::max(size, MINIMUM_SIZE);
    const double scale =
        std::min({1.0, static_cast<double>(bounds.x) / size.x, static_cast<double>(bounds.y) / size.y});
    return glm::max(glm::ivec2(static_cast<int>(size.x * scale), static_cast<int>(size.y * scale)), MINIMUM_SIZE);
}

WindowSizeChoice WindowSizing::Open(const WindowSizeRequest& request)
{
    WindowSizeChoice choice;
    const bool known = request.largestDrawableSide > 0;
    const int limit = known ? request.largestDrawableSide : UNKNOWN_DRIVER_LARGEST_SIDE;
    if (request.asked && (request.asked->x > limit || request.asked->y > limit)) {
        choice.refusal = "--window " + Describe(*request.asked) + " is larger than " +
                         (known ? "the graphics driver can draw (" : "a window may be here (") +
                         Describe({limit, limit}) + " at most)";
        return choice;
    }
    std::optional<glm::ivec2> remembered = request.remembered;
    // A remembered size that fills the display is dropped in favour of the default.
    if (remembered && !IsWindowedSize(*remembered, false, false, request.displaySize))
        remembered.reset();
    glm::ivec2 size = request.asked.value_or(remembered.value_or(DEFAULT_SIZE));
    size = glm::max(size, MINIMUM_SIZE);
    if (request.usableArea) {
        // Only the height is reduced; multiplying before dividing keeps the integer percentage
        // exact until the final rounding down.
        const glm::ivec2 bounds{request.usableArea->x, request.usableArea->y * USABLE_HEIGHT_PERCENT / 100};
        const glm::ivec2 fitted = FitInside(size, bounds);
        choice.shrunk = fitted != size;
        size = fitted;
    }
    choice.size = size;
    return choice;
}

bool WindowSizing::IsWindowedSize(glm::ivec2 reported, bool fullscreen, bool maximized,
                                  std::optional<glm::ivec2> displaySize)
{
    if (fullscreen || maximized)
        return false;
    if (reported.x < MINIMUM_SIZE.x || reported.y < MINIMUM_SIZE.y)
        return false;
    // One smaller side is enough: on a 1920x1080 display, 1920x1000 passes and 1920x1080 does not.
    return !displaySize || reported.x < displaySize->x || reported.y < displaySize->y;
}

std::string WindowSizing::Describe(glm::ivec2 size)
{
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

} // namespace engine
