#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace engine {

// A body moved through the physics move-to-position operation (a kinematic body arrives in the next step).
class IMovePosition
{
public:
    virtual ~IMovePosition() = default;
    virtual glm::vec3 CurrentPosition() const = 0;
    virtual void MovePosition(glm::vec3 position) = 0;
};

// Named float properties of a renderer's own material copy, e.g. "_RimLigInt".
class IFloatProperties
{
public:
    virtual ~IFloatProperties() = default;
    virtual float GetFloat(std::string_view property) const = 0;
    virtual void SetFloat(std::string_view property, float value) = 0;
};

} // namespace engine
