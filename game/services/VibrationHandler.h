#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/services/MyHapticTypes.h"
#include "game/services/SerializedDictionary.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Routine;
}

namespace Infrastructure {

// Gathers the haptic requests of a frame and, at the end of the frame, plays the one that ranks highest in
// _orderHaptic through the engine's haptics. One handler serves the whole run.
class VibrationHandler : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<VibrationHandler>& fields)
    {
        fields.Field("_overrideHapticsType", &VibrationHandler::_overrideHapticsType)
            .Field("_orderHaptic", &VibrationHandler::_orderHaptic);
    }

    // The recorded handler; else the first one in the loaded scenes; else a new "[Vibration Handler]" object
    // that survives scene loads.
    static VibrationHandler& Instance();

    void AddVibration(MyHapticTypes hapticTypes);
    // Plays the preset of the type and forgets the gathered requests.
    void PlayVibration(MyHapticTypes hapticType);
    // The gathered request at the highest position of _orderHaptic; none when no request is ranked there.
    std::optional<MyHapticTypes> CalculateVibrationTypeByOrder() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayAfterEveryFrame();
    void TryPlayVibration();

    static inline engine::Ref<VibrationHandler> _instance;
    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    // Type value to engine preset.
    Common::SerializedDictionary<int, std::string> _overrideHapticsType = {
        {0, "LightImpact"}, {1, "MediumImpact"}, {2, "HeavyImpact"}, {3, "RigidImpact"}, {4, "SoftImpact"},
        {5, "Selection"},   {6, "Failure"},      {7, "Success"},     {8, "Warning"},
    };
    bool _isCanPlayVibro = false;
    // Priority: a later entry wins.
    std::vector<MyHapticTypes> _orderHaptic = {
        MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::HeavyImpact,
        MyHapticTypes::RigidImpact, MyHapticTypes::SoftImpact,   MyHapticTypes::Selection,
        MyHapticTypes::Failure,     MyHapticTypes::Success,      MyHapticTypes::Warning,
    };
    engine::Coroutine _afterFrame;
};

} // namespace Infrastructure
