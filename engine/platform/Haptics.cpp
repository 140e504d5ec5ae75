/*
 * Plays named haptic presets as game controller rumble. Play looks the name up in a fixed table,
 * tries the rumble through SDL, and then traces the preset and tells the observer whether or not a
 * motor ran. The observer is reset with the other static state, while the controller handle and
 * the subsystem failure flag last for the process.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Trace.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// A preset as a controller rumble: low and high frequency motor strength (0..65535) and length in milliseconds.
struct Rumble
{
    const char* preset;
    uint16_t low;
    uint16_t high;
    uint32_t milliseconds;
};

constexpr std::array<Rumble, 9> RUMBLES = {{
    {"LightImpact", 0x3000, 0x3000, 40},
    {"MediumImpact", 0x6000, 0x6000, 60},
    {"HeavyImpact", 0xA000, 0x8000, 90},
    {"RigidImpact", 0x3000, 0xC000, 40},
    {"SoftImpact", 0x8000, 0x2000, 80},
    {"Selection", 0x1800, 0x3800, 30},
    {"Failure", 0xC000, 0xA000, 200},
    {"Success", 0x5000, 0x7000, 120},
    {"Warning", 0x7000, 0x9000, 150},
}};

struct HapticsState
{
    Haptics::Observer observer;
};

HapticsState state;
const int RESET_TOKEN = StaticState::Register([] { state = HapticsState{}; });

// The controller outlives tests and Runtimes: it belongs to SDL, not to the game.
SDL_GameController* controller = nullptr;
// Once set it stays set, so a failed start is warned about once and not retried on every haptic.
bool controllerSubsystemFailed = false;

// Matching is exact and case-sensitive. The result points into the constant table, so it stays
// valid; null means unknown.
const Rumble* FindRumble(std::string_view preset)
{
    for (const Rumble& rumble : RUMBLES)
        if (preset == rumble.preset)
            return &rumble;
    return nullptr;
}

// Rumble needs a real window: headless runs (offscreen or dummy video) and tests never touch controllers.
bool HasWindowVideo()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Returns the controller already open while it is attached, otherwise closes it and searches
// again, so unplugging one pad and plugging in another works without a restart. Null means none
// could be opened.
SDL_GameController* OpenController()
{
    // After SDL_Quit the old handle is gone with the subsystem.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        controller = nullptr;
    if (controller && SDL_GameControllerGetAttached(controller))
        return controller;
    if (controller)
        SDL_GameControllerClose(controller);
    controller = nullptr;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        controllerSubsystemFailed = true;
        Log::Warning("Haptics: game controllers are unavailable ({})", SDL_GetError());
        return nullptr;
    }
    // Indices also cover plain joysticks, which are skipped. The search goes on past a controller
    // that fails to open.
    for (int index = 0; index < SDL_NumJoysticks() && !controller; ++index)
        if (SDL_IsGameController(index))
            controller = SDL_GameControllerOpen(index);
    return controller;
}

bool TryRumble(const Rumble& rumble)
{
    // Checked before OpenController, which would otherwise start the controller subsystem in a
    // headless run.
    if (controllerSubsystemFailed || !HasWindowVideo())
        return false;
    SDL_GameController* pad = OpenController();
    return pad && SDL_GameControllerRumble(pad, rumble.low, rumble.high, rumble.milliseconds) == 0;
}
} // namespace

bool Haptics::IsPreset(std::string_view preset)
{
    return FindRumble(preset) != nullptr;
}

std::vector<std::string> Haptics::Presets()
{
    std::vector<std::string> names;
    for (const Rumble& rumble : RUMBLES)
        names.emplace_back(rumble.preset);
    return names;
}

void Haptics::Play(std::string_view preset)
{
    (void)RESET_TOKEN;
    const Rumble* rumble = FindRumble(preset);
    // An unknown name stops here, so it reaches neither the trace nor the observer.
    if (!rumble) {
        Log::Warning("Haptic: unknown preset '{}'", preset);
        return;
    }
    // The log line stands in for a rumble that could not be played.
    if (!TryRumble(*rumble))
        Log::Info("Haptic: {}", preset);
    Trace::Write("haptic", {{"preset", rumble->preset}});
    if (state.observer)
        state.observer(rumble->preset);
}

void Haptics::SetObserverForTests(Observer observer)
{
    state.observer = std::move(observer);
}

} // namespace engine
