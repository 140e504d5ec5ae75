#pragma once

namespace engine {

// Registers the component types of each engine module with the ComponentRegistry. Idempotent.
void RegisterCoreTypes();
void RegisterPhysicsTypes();
void RegisterAnimationTypes();
void RegisterUiTypes();
void RegisterRenderTypes();
void RegisterTweenTypes();

// All of the above.
void RegisterEngineTypes();

} // namespace engine
