#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <glm/vec2.hpp>

namespace Common {

// Keeps one transform's world X within [borders.x, borders.y] whenever Clamp is called; Y and Z stay.
class PositionClamper
{
public:
    PositionClamper(glm::vec2 borders, engine::Transform& clampTransform)
        : _borders(borders), _clampTransform(&clampTransform)
    {
    }

    void Clamp();

private:
    glm::vec2 _borders;
    engine::Ref<engine::Transform> _clampTransform;
};

} // namespace Common
