/*
 * Limits a transform's world X on request, doing nothing while the reference is null.
 */
#include "game/services/PositionClamper.h"

#include <algorithm>

namespace Common {

void PositionClamper::Clamp()
{
    engine::Transform* transform = _clampTransform.Get();
    if (!transform)
        return;
    glm::vec3 position = transform->Position();
    // The max keeps the range valid for std::clamp: borders (3, 1) pin X to 3.
    position.x = std::clamp(position.x, _borders.x, std::max(_borders.x, _borders.y));
    transform->SetPosition(position);
}

} // namespace Common
