/*
 * Copies both values into the global render settings once, so later changes to the fields show
 * nothing.
 */
#include "game/content/MyLightningSettings.h"

#include "engine/render/RenderSettings.h"

namespace Gameplay {

void MyLightningSettings::Awake()
{
    if (_skybox)
        engine::RenderSettings::SetSkyMaterial(_skybox);
    engine::RenderSettings::SetFogColor(_fogColor);
}

} // namespace Gameplay
