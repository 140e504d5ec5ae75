#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The ui module's component types.
void RegisterUiTypes() {}

} // namespace engine
