#pragma once

#include <glm/glm.hpp>

namespace engine {

// A camera that can turn a screen point (pixels, origin bottom-left) into a world ray, so the pointer can reach
// world-space canvases. The render module's camera implements it; a world canvas without one ignores the pointer.
class IEventCamera
{
public:
    virtual ~IEventCamera() = default;
    virtual bool ScreenPointToRay(glm::vec2 screenPoint, glm::vec3& origin, glm::vec3& direction) const = 0;
};

} // namespace engine
