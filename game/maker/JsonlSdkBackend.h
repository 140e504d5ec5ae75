#pragma once

#include "game/maker/IAdsSdk.h"
#include "game/maker/IAttributionSdk.h"
#include "game/maker/IGameAnalyticsSdk.h"
#include "game/maker/IPublisherSdk.h"

#include <filesystem>
#include <fstream>

namespace Brackenfly::Scripts {

// The desktop stand-in for every outside SDK: each call becomes one JSON line appended to a file
// (<data dir>/analytics.jsonl), so designers and tests can read what would have been sent. Nothing leaves the
// machine. Lines carry "sdk" (analytics, attribution, publisher, ads) and "call", plus the call's arguments.
class JsonlSdkBackend final : public MyAnalytics::IGameAnalyticsSdk,
                              public MyAnalytics::IAttributionSdk,
                              public MyAnalytics::IPublisherSdk,
                              public MyAds::IAdsSdk
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Appends to the file; when it cannot be opened, logs a warning once and drops every call.
    explicit JsonlSdkBackend(const std::filesystem::path& file);
    // Installs one backend writing to <dataDir>/analytics.jsonl as all four SDKs.
    static void InstallFor(const std::filesystem::path& dataDir);

    void Initialize() override;
    void RequestTrackingAuthorization() override;
    void ProgressionEvent(MyAnalytics::ProgressionStatus status, const std::string& progression,
                          std::optional<int> score) override;
    void DesignEvent(const std::string& eventId, std::optional<float> value) override;
    void SetCustomerUserId(const std::string& customerUserId) override;
    bool IsInitialized() const override { return _publisherInitialized; }
    void Initialize(std::function<void()> completed) override;
    void ActivateApp() override;
    void SendEvent(const std::string& eventName, const nlohmann::json& properties) override;
    void InterstitialRequested(const std::string& placement, bool shown) override;
    void RewardedRequested(const std::string& placement, bool shown) override;

private:
    void Write(const char* sdk, const char* call, nlohmann::json fields = nlohmann::json::object());

    std::ofstream _file;
    bool _publisherInitialized = false;
};

} // namespace Brackenfly::Scripts
