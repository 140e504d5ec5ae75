/*
 * Does rectangle arithmetic in screen pixels: an element's corners are projected and enclosed in
 * an upright box, which can then be compared with another box or with the screen.
 */
#include "game/widgets/ScreenRects.h"

#include "engine/platform/Screen.h"

namespace UI {

std::optional<engine::Rect> ProjectedRect(const engine::RectTransform& element, const engine::Camera& camera)
{
    std::optional<engine::Rect> bounds;
    for (const glm::vec3& corner : element.WorldCorners()) {
        const glm::vec3 screen = camera.WorldToScreenPoint(corner);
        // One such corner voids the whole result, since a point not in front of the camera has no
        // usable projection.
        if (screen.z <= camera.NearClipPlane())
            return std::nullopt;
        const glm::vec2 point(screen);
        // The first corner seeds the box, so no invented start value can widen it.
        if (!bounds)
            bounds = engine::Rect{point, point};
        bounds->min = glm::min(bounds->min, point);
        bounds->max = glm::max(bounds->max, point);
    }
    return bounds;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    // Strict comparisons: spans 0 to 10 and 10 to 20 only touch.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

engine::Rect ScreenBounds(float margin)
{
    const glm::vec2 size(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    return {glm::vec2(margin), size - glm::vec2(margin)};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer)
{
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

} // namespace UI
