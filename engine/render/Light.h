#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

namespace engine {

// A directional light shining along its transform's +z, optionally casting shadows.
class Light : public Behaviour
{
public:
    static void Reflect(Fields<Light>& fields);

    // The first enabled light on an active object, or null.
    static Light* Main();

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    // 0 = shadows invisible, 1 = shadowed areas get only ambient light.
    float ShadowStrength() const { return _shadowStrength; }
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.75f;
};

} // namespace engine
