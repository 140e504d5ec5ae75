/*
 * Enters the animation components in the component registry, each under the string key that equals
 * its class name.
 */
#include "engine/core/CoreTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Ragdoll.h"
#include "engine/core/Reflection.h"

namespace engine {

// The animation module's component types.
void RegisterAnimationTypes()
{
    ComponentRegistry::Instance().Register<Animator>("Animator");
    ComponentRegistry::Instance().Register<Ragdoll>("Ragdoll");
}

} // namespace engine
