#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Short vibration presets. On a desktop with a window, a game controller rumbles when one is connected;
// otherwise (or headless, or in tests) the play is a log line "Haptic: <preset>". Every play is traced.
class Haptics
{
public:
    // Plays a named preset: Selection, Success, Failure, Warning, LightImpact, MediumImpact, HeavyImpact,
    // RigidImpact, SoftImpact. An unknown name plays nothing and is logged as a warning.
    static void Play(std::string_view preset);
    static bool IsPreset(std::string_view preset);
    static std::vector<std::string> Presets();

    // Called with each preset played (after it has gone to the backend); reset with each Runtime.
    using Observer = std::function<void(const std::string& preset)>;
    static void SetObserverForTests(Observer observer);
};

} // namespace engine
