#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/vec3.hpp>

namespace Gameplay {

// One link of a rope: the world direction in which the drop pushes it.
class RopePart : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<RopePart>& f) { f.Field("PushDirection", &RopePart::_pushDirection); }

    glm::vec3 PushDirection() const { return _pushDirection; }

private:
    glm::vec3 _pushDirection{0.0f, 0.0f, 1.0f};
};

} // namespace Gameplay
