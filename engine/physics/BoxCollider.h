#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around the centre, aligned with the object's axes.
class BoxCollider : public Collider
{
public:
    static void Reflect(Fields<BoxCollider>& fields);

    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size);

    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;
    float Volume(glm::vec3 scale) const override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace engine
