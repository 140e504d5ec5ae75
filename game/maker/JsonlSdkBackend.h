#pragma once

#include "game/maker/AnalyticsFile.h"
#include "game/maker/IAdsSdk.h"
#include "game/maker/IAttributionSdk.h"
#include "game/maker/IGameAnalyticsSdk.h"
#include "game/maker/IPublisherSdk.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace Brackenfly::Scripts {

// What the app knows about this launch. The id is on every line, so two runs' lines can be told apart; the fields
// go into the run's opening line ("call": "run_start").
struct AnalyticsRunHeader
{
    std::string runId;
    nlohmann::json fields = nlohmann::json::object();
};

// The wall time stamped on each line; the app reads the clock, tests hand a fixed one.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The desktop stand-in for every outside SDK: each call becomes one JSON line appended to a file
// (<data dir>/analytics.jsonl), so designers and tests can read what would have been sent. Nothing leaves the
// machine. Lines carry "sdk" (analytics, attribution, publisher, ads) and "call", plus the call's arguments, the run
// id ("run"), the wall time ("time", UTC with milliseconds) and the frame.
class JsonlSdkBackend final : public MyAnalytics::IGameAnalyticsSdk,
                              public MyAnalytics::IAttributionSdk,
                              public MyAnalytics::IPublisherSdk,
                              public MyAds::IAdsSdk
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Appends to the file, starting with the run's opening line.
    JsonlSdkBackend(const std::filesystem::path& file, AnalyticsRunHeader header, WallClock clock,
                    std::uintmax_t rotateBytes = AnalyticsFile::DEFAULT_ROTATE_BYTES);
    // Installs one backend writing to <dataDir>/analytics.jsonl as all four SDKs.
    static void InstallFor(const std::filesystem::path& dataDir, AnalyticsRunHeader header, WallClock clock);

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

    AnalyticsFile _file;
    std::string _runId;
    WallClock _clock;
    bool _publisherInitialized = false;
};

} // namespace Brackenfly::Scripts
