#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

#include <memory>

namespace Gameplay {

// The level's sky and fog colour, applied when the level is created. Without a sky material the current sky
// stays; the fog colour is always set.
class MyLightningSettings : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MyLightningSettings>& f)
    {
        f.Field("_skybox", &MyLightningSettings::_skybox).Field("_fogColor", &MyLightningSettings::_fogColor);
    }

    void Awake() override;

private:
    std::shared_ptr<engine::Material> _skybox;
    engine::Color _fogColor{0.80f, 0.90f, 1.00f, 1.0f};
};

} // namespace Gameplay
