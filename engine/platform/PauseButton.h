#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// The pause button a played window offers, for players without an Escape key. The interface lays it out and
// draws it (a PauseButtonArea in a canvas); the window's input takes presses inside the area it last reported.
struct PauseButton
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    bool Contains(glm::vec2 point) const
    {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    // Set by the window run: a played, running window offers it; screenshots, videos and headless runs never do.
    static void SetOffered(bool offered);
    static bool Offered();
    // Where it takes presses now (view pixels, origin bottom-left); none while hidden or covered by a popup.
    static void SetArea(std::optional<PauseButton> area);
    static std::optional<PauseButton> Area();
    // Whether a press at `viewPoint` lands on the offered button.
    static bool Hit(glm::vec2 viewPoint);
};

} // namespace engine
