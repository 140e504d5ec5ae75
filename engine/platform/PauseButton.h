#pragma once

#include <glm/glm.hpp>

namespace engine {

// The pause button a window shows over a running game, for players without an Escape key: a square in the
// view's top row, between the restart button and the money counter of the game's layout (1080 canvas units
// wide). Drawn by the graphics device and hit by the window's input, both from this one place.
struct PauseButton
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    // View pixels, origin bottom-left.
    static PauseButton In(glm::ivec2 viewSize)
    {
        const float unit = static_cast<float>(viewSize.x) / 1080.0f;
        const float side = 140.0f * unit;
        const glm::vec2 topLeft(220.0f * unit, static_cast<float>(viewSize.y) - 54.0f * unit);
        return {{topLeft.x, topLeft.y - side}, {topLeft.x + side, topLeft.y}};
    }

    bool Contains(glm::vec2 point) const
    {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

} // namespace engine
