/*
 * Registers the spline path and path follower components under the string names they are looked up
 * by in the component registry.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"
#include "engine/tween/PathFollower.h"
#include "engine/tween/SplinePath.h"

namespace engine {

// The tween module's component types.
void RegisterTweenTypes()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<SplinePath>("SplinePath");
    registry.Register<PathFollower>("PathFollower");
}

} // namespace engine
