#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around the centre along local x, y or z (`direction` 0, 1, 2); `height` is the whole length
// including both caps, never less than the diameter.
class CapsuleCollider : public Collider
{
public:
    static void Reflect(Fields<CapsuleCollider>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int direction);

    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;
    float Volume(glm::vec3 scale) const override;

private:
    // Radius and cylinder length at `scale`.
    std::pair<float, float> Scaled(glm::vec3 scale) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
