/*
 * Gives the ComponentRegistry the render components, each under its class name. This happens when
 * RegisterRenderTypes is called, not during static initialisation, so it must run before the
 * registry is asked for these types.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// The render module's component types.
void RegisterRenderTypes()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // The string is separate from the class, so renaming a class leaves its registered name as it
    // was.
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<Camera>("Camera");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
}

} // namespace engine
