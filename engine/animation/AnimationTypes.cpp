#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The animation module's component types.
void RegisterAnimationTypes() {}

} // namespace engine
