#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/maker/SettingsData.h"

namespace Brackenfly::Scripts::Settings {

// Reads the build-settings file when created and publishes its switches to the whole process. Every switch
// reads off until a MyBuildSettings has been created.
class MyBuildSettings : public engine::Behaviour
{
public:
    static constexpr const char* FLAG_DEV_PANEL = "FLAG_DEV_PANEL";
    static constexpr const char* FLAG_POLICIES = "FLAG_POLICIES";
    static constexpr const char* FLAG_RATE_US = "FLAG_RATE_US";

    static void Reflect(engine::Fields<MyBuildSettings>&) {}

    static bool DevPanel();
    static bool Policies();
    static bool RateUs();

    void Awake() override;

    const SettingsData& Data() const { return _data; }

private:
    SettingsData _data;
};

} // namespace Brackenfly::Scripts::Settings
