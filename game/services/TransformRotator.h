#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/vec3.hpp>

namespace Common {

// A constant spin about an axis of the object's own frame, switched on and off by EnableRotate.
class TransformRotator : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<TransformRotator>& f);

    void Awake() override;
    void Update() override;

    void EnableRotate(bool enable) { _isRotating = enable; }
    // Degrees per second, from the next frame on.
    void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
    bool IsRotating() const { return _isRotating; }

private:
    float _rotationSpeed = 300.0f;
    glm::vec3 _rotationAxis{0.0f, 1.0f, 0.0f};
    bool _rotateByStart = false;
    bool _isRotating = false;
};

} // namespace Common
