#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class btCollisionShape;

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderState;
}

// A shape in the physics world. It belongs to the nearest Rigidbody on its object or above it; without one it is
// static. A trigger only senses: contacts with it are reported through OnTriggerEnter/Exit and never push.
// Sizes are scaled by the object's world scale. Changes take effect at the next physics step.
class Collider : public Behaviour
{
public:
    Collider();
    ~Collider() override;
    static void Reflect(Fields<Collider>& fields);

    // Centre of the shape in the object's local space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // One of the names in assets/config/PhysicsLayers.json.
    const std::string& Layer() const { return _layer; }
    void SetLayer(std::string layer);

    // The body this collider belongs to, or null when it is static.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A new Bullet shape with this collider's sizes times `scale` (centre excluded).
    virtual std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const = 0;
    // Volume of the shape at `scale`, for the body's mass distribution.
    virtual float Volume(glm::vec3 scale) const = 0;
    // Physics-world bookkeeping; not for game code.
    physics_detail::ColliderState& State() const { return *_state; }

protected:
    // Call after a change of the shape's own sizes.
    void ShapeChanged();

private:
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    std::string _layer = "Default";
    std::unique_ptr<physics_detail::ColliderState> _state;
};

} // namespace engine
