#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Brackenfly::Scripts::MyAnalytics {

// Starts the game analytics SDK on its first frame. On iOS the system's tracking authorisation is asked first and
// the SDK starts when the answer comes back (TrackingAuthorizationFinished).
class GameAnalyticsStarter : public engine::Behaviour
{
public:
    static constexpr const char* IOS_PLATFORM = "IPhonePlayer";

    static void Reflect(engine::Fields<GameAnalyticsStarter>&) {}

    void Start() override;
    // The authorisation listener: the answer has come, whatever it is.
    void TrackingAuthorizationFinished();
};

} // namespace Brackenfly::Scripts::MyAnalytics
