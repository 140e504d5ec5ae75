#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The tween module's component types.
void RegisterTweenTypes() {}

} // namespace engine
