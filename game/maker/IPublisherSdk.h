#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Brackenfly::Scripts::MyAnalytics {

// The publisher's services: the social SDK's start-up and the event stream of the publisher schema.
class IPublisherSdk
{
public:
    virtual ~IPublisherSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Runs `completed` once the start-up has finished (at once on the desktop).
    virtual void Initialize(std::function<void()> completed) = 0;
    virtual void ActivateApp() = 0;
    // One schema event; `properties` is a JSON object of property name to value.
    virtual void SendEvent(const std::string& eventName, const nlohmann::json& properties) = 0;
};

} // namespace Brackenfly::Scripts::MyAnalytics
