#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The render module's component types.
void RegisterRenderTypes() {}

} // namespace engine
