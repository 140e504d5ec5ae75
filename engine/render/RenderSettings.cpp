/*
 * Holds the sky, fog and ambient values in one file-level struct that the static accessors read
 * and write, so the last writer wins, be it game code or a waking component. The reset registered
 * with StaticState puts the defaults back.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/StaticState.h"

namespace engine {

namespace {
// The fog and ambient defaults match those of the component's fields, so a component left
// untouched applies the same values as a reset.
struct SettingsState
{
    std::shared_ptr<Material> sky;
    bool fog = true;
    Color fogColor{0.80f, 0.90f, 1.00f, 1.0f};
    float fogStart = 50.0f;
    float fogEnd = 200.0f;
    Color ambient{0.50f, 0.54f, 0.62f, 1.0f};
};

SettingsState settings;
const int RESET_TOKEN = StaticState::Register([] { settings = SettingsState{}; });
} // namespace

void RenderSettings::Reflect(Fields<RenderSettings>& fields)
{
    fields.Field("_skyMaterial", &RenderSettings::_skyMaterial)
        .Field("_fog", &RenderSettings::_fog)
        .Field("_fogColor", &RenderSettings::_fogColor)
        .Field("_fogStartDistance", &RenderSettings::_fogStartDistance)
        .Field("_fogEndDistance", &RenderSettings::_fogEndDistance)
        .Field("_ambientColor", &RenderSettings::_ambientColor);
}

std::shared_ptr<Material> RenderSettings::SkyMaterial()
{
    (void)RESET_TOKEN;
    // Null at the start and after each reset, so a default sky is made here and kept for later
    // calls.
    if (!settings.sky)
        settings.sky = Material::Create(ShaderKind::Sky);
    return settings.sky;
}

void RenderSettings::SetSkyMaterial(std::shared_ptr<Material> material)
{
    if (material)
        settings.sky = std::move(material);
}

bool RenderSettings::Fog()
{
    return settings.fog;
}

void RenderSettings::SetFog(bool enabled)
{
    settings.fog = enabled;
}

Color RenderSettings::FogColor()
{
    return settings.fogColor;
}

void RenderSettings::SetFogColor(Color color)
{
    settings.fogColor = color;
}

float RenderSettings::FogStartDistance()
{
    return settings.fogStart;
}

float RenderSettings::FogEndDistance()
{
    return settings.fogEnd;
}

void RenderSettings::SetFogDistances(float start, float end)
{
    settings.fogStart = start;
    // Keeps a gap between the distances: 80 and 50 become 80 and 80.001.
    settings.fogEnd = std::max(end, start + 1e-3f);
}

Color RenderSettings::AmbientColor()
{
    return settings.ambient;
}

void RenderSettings::SetAmbientColor(Color color)
{
    settings.ambient = color;
}

void RenderSettings::Awake()
{
    // Going through the setters means an unset sky field keeps the current sky and the fog
    // distances are corrected.
    SetSkyMaterial(_skyMaterial);
    SetFog(_fog);
    SetFogColor(_fogColor);
    SetFogDistances(_fogStartDistance, _fogEndDistance);
    SetAmbientColor(_ambientColor);
}

} // namespace engine
