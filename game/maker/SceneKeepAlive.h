#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Brackenfly::Scripts::Settings {

// Keeps the boot scene's maker-service objects alive across scene loads. A second copy (the boot scene loaded
// again) removes itself.
class SceneKeepAlive : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SceneKeepAlive>&) {}

    void Awake() override;
};

} // namespace Brackenfly::Scripts::Settings
