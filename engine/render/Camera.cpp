/*
 * Turns a transform and lens settings into view and projection matrices, and maps points between
 * the world and screen pixels with them. WorldToScreenPoint applies both matrices,
 * ScreenPointToRay inverts their product, and ScreenToWorldPoint walks along that ray. The const
 * matrix getters write mutable caches, so concurrent calls on one camera need outside locking.
 * Enabling and disabling maintain the renderer's camera list, which Main reads.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::Reflect(Fields<Camera>& fields)
{
    fields.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClipPlane", &Camera::_nearClipPlane)
        .Field("_farClipPlane", &Camera::_farClipPlane)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_backgroundColor", &Camera::_backgroundColor);
}

Camera* Camera::Main()
{
    Renderer* renderer = Renderer::Find();
    if (!renderer || renderer->Cameras().Empty())
        return nullptr;
    return renderer->Cameras().Items().front();
}

// Stored unchecked; ProjectionMatrix bounds the values when it uses them.
void Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

float Camera::ScreenAspect()
{
    return static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
}

glm::mat4 Camera::ViewMatrix() const
{
    const Transform& transform = GetTransform();
    if (_viewVersion != transform.Version()) {
        // Scale stays out of the pose, so a scaled object does not distort the view.
        const glm::mat4 pose =
            glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
        _view = glm::inverse(pose);
        _viewVersion = transform.Version();
    }
    return _view;
}

float Camera::FramedFieldOfView(float degrees, float aspect)
{
    degrees = std::clamp(degrees, 1.0f, 179.0f);
    // Negated so that a NaN aspect also returns here.
    if (!(aspect > PORTRAIT_ASPECT))
        return degrees;
    // At 16:9 and 60 degrees: 0.577 / 3.16^0.23 is about 0.443, which gives 47.8 degrees.
    const float tanHalf = std::tan(glm::radians(degrees) * 0.5f) / std::pow(aspect / PORTRAIT_ASPECT, FRAMING_EXPONENT);
    return glm::degrees(2.0f * std::atan(tanHalf));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const
{
    // +z is forward in the world, so the projection is the left-handed one.
    const glm::vec4 inputs(aspect, _fieldOfView, _nearClipPlane, _farClipPlane);
    // One slot: alternating between two aspects rebuilds the matrix on each call.
    if (inputs != _projectionInputs) {
        const float nearPlane = std::max(_nearClipPlane, 1e-4f);
        // Keeps the depth range from being zero or reversed: near 0.3 with far 0.1 uses 0.3003.
        const float farPlane = std::max(_farClipPlane, nearPlane * 1.001f);
        _projection = glm::perspectiveLH_NO(glm::radians(FieldOfViewFor(aspect)), aspect, nearPlane, farPlane);
        _projectionInputs = inputs;
    }
    return _projection;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const
{
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // w is the depth here, so a point in the camera's own plane cannot be divided. Points behind
    // still get x and y, mirrored; a negative z tells them apart.
    if (std::abs(clip.w) < 1e-8f)
        return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const
{
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = GetTransform().Forward();
    const float along = glm::dot(ray.direction, forward);
    // screen.z is depth along forward, while the ray slants: depth 8 with a cosine of 0.8 means
    // walking 10.
    const float distance = along > 1e-6f ? screen.z / along : screen.z;
    return GetTransform().Position() + ray.direction * distance;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const
{
    const glm::vec2 ndc(screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Clip depth runs from -1 to 1, so the ray starts on the near plane, not at the camera.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

bool Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const
{
    const Ray ray = ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

void Camera::OnEnable()
{
    Renderer::Current().Cameras().Add(*this);
}

void Camera::OnDisable()
{
    if (Renderer* renderer = Renderer::Find())
        renderer->Cameras().Remove(*this);
}

} // namespace engine
