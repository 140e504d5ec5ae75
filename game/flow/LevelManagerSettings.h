#pragma once

#include "engine/core/Reflection.h"
#include "game/flow/LevelManagerBaseType.h"

namespace Infrastructure {

// The project setting that picks the level manager (assets/config/LevelManagerSettings.json). It decides for
// every game scene, so one scene asset serves a project of templates and a project of level scenes alike.
struct LevelManagerSettings
{
    static constexpr const char* CONFIG_NAME = "LevelManagerSettings";

    static void Reflect(engine::Fields<LevelManagerSettings>& f)
    {
        f.Field("baseType", &LevelManagerSettings::baseType);
    }

    LevelManagerBaseType baseType = LevelManagerBaseType::Templates;
};

} // namespace Infrastructure
