#include "game/panels/WorldSpaceCanvas.h"

#include "engine/ui/Canvas.h"

namespace UI {

void WorldSpaceCanvas::Awake()
{
    _transform.Reset(&GetTransform());
    FindCamera();
}

bool WorldSpaceCanvas::FindCamera()
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return false;
    _mainCamera.Reset(camera);
    _mainCameraTransform.Reset(&camera->GetTransform());
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (canvas && canvas->GetRenderMode() == engine::RenderMode::WorldSpace)
        canvas->SetWorldCamera(camera);
    return true;
}

void WorldSpaceCanvas::LateUpdate()
{
    LookAtCamera();
}

void WorldSpaceCanvas::LookAtCamera()
{
    // A label made before the camera (or after it was replaced) finds the camera on its next frame.
    if (!_mainCameraTransform && !FindCamera())
        return;
    const glm::quat rotation = _mainCameraTransform->Rotation();
    const glm::vec3 position = _transform->Position();
    _transform->LookAt(position + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

} // namespace UI
