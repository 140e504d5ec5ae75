#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider
{
public:
    static void Reflect(Fields<SphereCollider>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;
    float Volume(glm::vec3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
