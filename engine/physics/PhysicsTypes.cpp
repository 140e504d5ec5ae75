/*
 * Registers the five concrete physics components with the shared component registry, each under
 * its class name. Collider is not registered itself, since it is abstract and cannot be created
 * without a shape of its own.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// The physics module's component types.
void RegisterPhysicsTypes()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterJoint>("CharacterJoint");
}

} // namespace engine
