#pragma once

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class CameraBrain;
class GraphicsDevice;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class VirtualCamera;

// Components of one kind that are enabled on active objects, in the order they became so.
template <class T> class ComponentList
{
public:
    void Add(T& item)
    {
        if (std::find(_items.begin(), _items.end(), &item) == _items.end())
            _items.push_back(&item);
    }
    void Remove(T& item) { std::erase(_items, &item); }
    const std::vector<T*>& Items() const { return _items; }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<T*> _items;
};

// Frame step 8. Camera brains choose their live virtual camera, particles and trails advance (all of this also
// without a window, since the game can see it), then the frame is drawn when a graphics device is present.
class Renderer : public FrameSystem
{
public:
    static Renderer& Current() { return Runtime::Current().System<Renderer>(); }
    static Renderer* Find() { return Runtime::Exists() ? Runtime::Current().FindSystem<Renderer>() : nullptr; }
    // Raised each frame once the camera brains have placed their cameras, before anything is drawn: what lays
    // itself out on screen (labels, bubbles) does it here, with the camera the frame is drawn from.
    static StaticEvent<> OnCamerasPlaced;

    void OnRender() override;

    ComponentList<MeshRenderer>& MeshRenderers() { return _meshRenderers; }
    ComponentList<Light>& Lights() { return _lights; }
    ComponentList<Camera>& Cameras() { return _cameras; }
    ComponentList<ParticleSystem>& ParticleSystems() { return _particleSystems; }
    ComponentList<TrailRenderer>& Trails() { return _trails; }
    ComponentList<VirtualCamera>& VirtualCameras() { return _virtualCameras; }
    ComponentList<CameraBrain>& Brains() { return _brains; }

private:
    ComponentList<MeshRenderer> _meshRenderers;
    ComponentList<Light> _lights;
    ComponentList<Camera> _cameras;
    ComponentList<ParticleSystem> _particleSystems;
    ComponentList<TrailRenderer> _trails;
    ComponentList<VirtualCamera> _virtualCameras;
    ComponentList<CameraBrain> _brains;
    // Copies made each frame into kept buffers: a brain, a stop action or a sample may enable or disable
    // components while the lists are walked.
    std::vector<CameraBrain*> _brainsWalked;
    std::vector<ParticleSystem*> _particlesWalked;
    std::vector<TrailRenderer*> _trailsWalked;
};

} // namespace engine
