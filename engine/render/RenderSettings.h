#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

// The scene's sky, fog and ambient light. The values are class-wide (reset with each Runtime); a RenderSettings
// component in a scene applies its fields when it wakes, and game code may change them at any time.
class RenderSettings : public Component
{
public:
    static void Reflect(Fields<RenderSettings>& fields);

    // The sky drawn behind everything by cameras that clear to the sky; never null.
    static std::shared_ptr<Material> SkyMaterial();
    // Null keeps the current sky.
    static void SetSkyMaterial(std::shared_ptr<Material> material);
    static bool Fog();
    static void SetFog(bool enabled);
    static Color FogColor();
    static void SetFogColor(Color color);
    // Linear fog: none before the start distance, full fog colour from the end distance on.
    static float FogStartDistance();
    static float FogEndDistance();
    static void SetFogDistances(float start, float end);
    static Color AmbientColor();
    static void SetAmbientColor(Color color);

    void Awake() override;

private:
    std::shared_ptr<Material> _skyMaterial;
    bool _fog = true;
    Color _fogColor{0.80f, 0.90f, 1.00f, 1.0f};
    float _fogStartDistance = 50.0f;
    float _fogEndDistance = 200.0f;
    Color _ambientColor{0.50f, 0.54f, 0.62f, 1.0f};
};

} // namespace engine
