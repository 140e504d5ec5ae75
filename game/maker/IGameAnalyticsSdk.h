#pragma once

#include <optional>
#include <string>

namespace Brackenfly::Scripts::MyAnalytics {

enum class ProgressionStatus
{
    Start,
    Complete,
    Fail
};

// The game analytics service: progression and design events. Calls never fail towards the game.
class IGameAnalyticsSdk
{
public:
    virtual ~IGameAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void RequestTrackingAuthorization() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                                  std::optional<int> score) = 0;
    virtual void DesignEvent(const std::string& eventId, std::optional<float> value) = 0;
};

} // namespace Brackenfly::Scripts::MyAnalytics
