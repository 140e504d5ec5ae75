#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle, y up. Interface layout uses it in a RectTransform's local space and in screen pixels.
struct Rect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromMinSize(glm::vec2 min, glm::vec2 size) { return {min, min + size}; }
    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool Contains(glm::vec2 point) const
    {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
