/*
 * Holds the surface size, DPI and sleep timeout in one static struct that the accessors read and
 * write, and passes the sleep choice on to SDL while its video subsystem is up.
 */
#include "engine/platform/Screen.h"

#include "engine/core/StaticState.h"

#include <SDL.h>

namespace engine {

namespace {
struct ScreenState
{
    int width = Screen::HEADLESS_WIDTH;
    int height = Screen::HEADLESS_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    int sleepTimeout = Screen::SYSTEM_SETTING;
};

ScreenState state;
// The callback replaces the whole struct, so a new field with a default initialiser is reset with
// the rest.
const int RESET_TOKEN = StaticState::Register([] { state = ScreenState{}; });

void ApplySleepPolicy(int timeout)
{
    // Only a live video subsystem has a screen saver to hold off; headless runs and tests have none.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // SDL is told only on or off: a positive timeout takes the same branch as SYSTEM_SETTING.
    if (timeout == Screen::NEVER_SLEEP)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
} // namespace

int Screen::Width()
{
    return state.width;
}

int Screen::Height()
{
    return state.height;
}

void Screen::SetSize(int width, int height)
{
    (void)RESET_TOKEN;
    if (width < 1 || height < 1)
        return;
    state.width = width;
    state.height = height;
}

float Screen::Dpi()
{
    return state.dpi;
}

void Screen::SetDpi(float dpi)
{
    if (dpi > 0.0f)
        state.dpi = dpi;
}

int Screen::SleepTimeout()
{
    return state.sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout)
{
    state.sleepTimeout = timeout;
    ApplySleepPolicy(timeout);
}

} // namespace engine
