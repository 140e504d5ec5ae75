/*
 * Registers Transform under its serialized name and chains the registration of the other modules,
 * so one call covers them together.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes()
{
    ComponentRegistry::Instance().Register<Transform>("Transform");
}

void RegisterEngineTypes()
{
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterTweenTypes();
}

} // namespace engine
