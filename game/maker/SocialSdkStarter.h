#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Brackenfly::Scripts::MyAnalytics {

// Starts the publisher's social SDK when created and reports the app's activation once it runs.
class SocialSdkStarter : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SocialSdkStarter>&) {}

    void Awake() override;
};

} // namespace Brackenfly::Scripts::MyAnalytics
