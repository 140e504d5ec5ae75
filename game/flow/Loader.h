#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Infrastructure {

// The boot scene's one job: on its first frame, replace the boot scene with the game scene.
class Loader : public engine::Behaviour
{
public:
    static constexpr int GAME_SCENE_BUILD_INDEX = 1;
    static void Reflect(engine::Fields<Loader>&) {}

    void Start() override;
};

} // namespace Infrastructure
