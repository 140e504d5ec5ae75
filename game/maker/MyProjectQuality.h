#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Brackenfly::Scripts::Settings {

// Sets the frame rate and the screen-sleep policy on its first frame.
class MyProjectQuality : public engine::Behaviour
{
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    static void Reflect(engine::Fields<MyProjectQuality>& f) { f.Field("neverSleep", &MyProjectQuality::neverSleep); }

    void Start() override;

    bool neverSleep = false;
};

} // namespace Brackenfly::Scripts::Settings
