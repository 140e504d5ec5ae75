#include "engine/render/Renderer.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void Renderer::OnRender()
{
    // Copies: a brain, a stop action or a sample may enable or disable components.
    const std::vector<CameraBrain*> brains = _brains.Items();
    for (CameraBrain* brain : brains)
        if (brain->IsAlive() && brain->IsActiveAndEnabled())
            brain->UpdateBrain();

    const auto deltaTime = static_cast<float>(Time::DeltaTime());
    const std::vector<ParticleSystem*> particles = _particleSystems.Items();
    for (ParticleSystem* system : particles)
        if (system->IsAlive() && system->IsActiveAndEnabled())
            system->Simulate(deltaTime);

    const std::vector<TrailRenderer*> trails = _trails.Items();
    for (TrailRenderer* trail : trails)
        trail->Sample(Time::CurrentTime());

    if (GraphicsDevice* device = GraphicsDevice::Active())
        device->DrawFrame(*this);
}

} // namespace engine
