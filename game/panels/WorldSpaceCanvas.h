#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace UI {

// Keeps a world-placed canvas parallel to the main camera's image plane: it copies the camera's orientation
// every frame rather than pointing at the camera, so labels side by side read alike.
class WorldSpaceCanvas : public engine::Behaviour
{
public:
    // Caches the main camera and makes it the event camera of a world canvas on this object.
    void Awake() override;
    void LateUpdate() override;

    void LookAtCamera();

private:
    bool FindCamera();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _mainCameraTransform;
    engine::Ref<engine::Camera> _mainCamera;
};

} // namespace UI
