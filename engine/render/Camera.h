#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/IEventCamera.h"

#include <glm/glm.hpp>

namespace engine {

enum class CameraClearFlags
{
    Skybox,
    SolidColor
};

template <> struct EnumNames<CameraClearFlags>
{
    static constexpr std::pair<const char*, CameraClearFlags> names[] = {{"Skybox", CameraClearFlags::Skybox},
                                                                         {"SolidColor", CameraClearFlags::SolidColor}};
};

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's +z. Screen points are pixels of Screen with the origin
// bottom-left; the z of a screen point is the distance in front of the camera. World canvases use it as their
// event camera.
class Camera : public Behaviour, public IEventCamera
{
public:
    static void Reflect(Fields<Camera>& fields);

    // The first enabled camera on an active object, or null.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    // Width over height of the screen.
    static float ScreenAspect();
    // Shots are framed for a 9:16 portrait screen. A wider one (a square or landscape video) keeps most of the
    // height, so the runner and the track ahead stay in the picture, but narrows the vertical field a little so the
    // road is not lost in the width: the tangent of half the field shrinks by (aspect / 9:16) ^ FRAMING_EXPONENT.
    static constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;
    static constexpr float FRAMING_EXPONENT = 0.23f;
    static float FramedFieldOfView(float degrees, float aspect);
    float FieldOfViewFor(float aspect) const { return FramedFieldOfView(_fieldOfView, aspect); }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(ScreenAspect()); }

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    bool ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Labels and bubbles project points many times a frame: the matrices are kept while their inputs stay.
    mutable uint64_t _viewVersion = 0;
    mutable glm::mat4 _view{1.0f};
    mutable glm::vec4 _projectionInputs{-1.0f};
    mutable glm::mat4 _projection{1.0f};
};

} // namespace engine
