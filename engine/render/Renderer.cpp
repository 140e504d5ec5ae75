/*
 * Runs a frame's steps in order: camera brains, the OnCamerasPlaced event, particles, trails, then
 * drawing, so the picture shows this frame's state. Each list is copied before its walk, so
 * components may join or leave meanwhile.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

StaticEvent<> Renderer::OnCamerasPlaced;

void Renderer::OnRender()
{
    _brainsWalked.assign(_brains.Items().begin(), _brains.Items().end());
    for (CameraBrain* brain : _brainsWalked)
        if (brain->IsAlive() && brain->IsActiveAndEnabled())
            brain->UpdateBrain();
    OnCamerasPlaced.Invoke();

    const auto deltaTime = static_cast<float>(Time::DeltaTime());
    _particlesWalked.assign(_particleSystems.Items().begin(), _particleSystems.Items().end());
    // A stop action inside Simulate can disable or destroy a system later in the copy, so each is
    // checked at its turn.
    for (ParticleSystem* system : _particlesWalked)
        if (system->IsAlive() && system->IsActiveAndEnabled())
            system->Simulate(deltaTime);

    _trailsWalked.assign(_trails.Items().begin(), _trails.Items().end());
    for (TrailRenderer* trail : _trailsWalked)
        trail->Sample(Time::CurrentTime());

    if (GraphicsDevice* device = GraphicsDevice::Active())
        device->DrawFrame(*this);
}

} // namespace engine
