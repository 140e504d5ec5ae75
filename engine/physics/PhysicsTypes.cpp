#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The physics module's component types.
void RegisterPhysicsTypes() {}

} // namespace engine
