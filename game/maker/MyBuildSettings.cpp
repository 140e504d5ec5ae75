/*
 * Keeps the switches in one function-local static that the getters read and Awake replaces as a
 * whole, so callers need no component instance.
 */
#include "game/maker/MyBuildSettings.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/maker/SettingsJson.h"

namespace Brackenfly::Scripts::Settings {

namespace {
struct Switches
{
    bool devPanel = false;
    bool policies = false;
    bool rateUs = false;
};

Switches& Published()
{
    static Switches switches;
    // A static initializer runs once, so the callback is registered a single time however often
    // Published is called.
    static const int resetToken = engine::StaticState::Register([] { switches = Switches{}; });
    (void)resetToken;
    return switches;
}
} // namespace

bool MyBuildSettings::DevPanel()
{
    return Published().devPanel;
}

bool MyBuildSettings::Policies()
{
    return Published().policies;
}

bool MyBuildSettings::RateUs()
{
    return Published().rateUs;
}

void MyBuildSettings::Awake()
{
    _data = SettingsJson::Load<SettingsData>();
    // Aggregate initialization matches by position, so the order must follow the fields of
    // Switches.
    Published() = Switches{_data.DevPanel, _data.Policies, _data.RateUs};
    engine::Log::Info("Редактор запущен");
}

} // namespace Brackenfly::Scripts::Settings
