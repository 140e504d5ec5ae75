/*
 * Applies process-wide display settings once at Start and logs the device model.
 */
#include "game/maker/MyProjectQuality.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"

namespace Brackenfly::Scripts::Settings {

void MyProjectQuality::Start()
{
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::Log::Info(engine::Log::Printable(engine::SystemInfo::DeviceModel()));
    // When false, the timeout is left untouched rather than reset, so a value set elsewhere stays
    // in force.
    if (neverSleep)
        engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
}

} // namespace Brackenfly::Scripts::Settings
