#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Brackenfly::Scripts::MyAnalytics {

// Gives the attribution SDK this device's user id on its first frame: the salted device hash of SystemInfo,
// never the raw machine id.
class AttributionStarter : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<AttributionStarter>&) {}

    void Start() override;
};

} // namespace Brackenfly::Scripts::MyAnalytics
