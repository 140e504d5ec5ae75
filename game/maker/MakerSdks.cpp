/*
 * Holds the currently installed SDK for each of the four services and hands it out by reference.
 * Every slot begins with a shared silent object, so callers never need a null check. The setters
 * replace one slot at a time, and a runtime reset puts the silent object back in all of them.
 */
#include "game/maker/MakerSdks.h"

#include "engine/core/StaticState.h"

namespace Brackenfly::Scripts {

namespace {

// Accepts every call and keeps nothing.
class SilentSdk final : public MyAnalytics::IGameAnalyticsSdk,
                        public MyAnalytics::IAttributionSdk,
                        public MyAnalytics::IPublisherSdk,
                        public MyAds::IAdsSdk
{
public:
    void Initialize() override {}
    void RequestTrackingAuthorization() override {}
    void ProgressionEvent(MyAnalytics::ProgressionStatus, const std::string&, std::optional<int>) override {}
    void DesignEvent(const std::string&, std::optional<float>) override {}
    void SetCustomerUserId(const std::string&) override {}
    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> completed) override
    {
        // The start-up still counts as finished, so game code that waits for the callback goes on
        // without a real publisher SDK.
        _initialized = true;
        if (completed)
            completed();
    }
    void ActivateApp() override {}
    void SendEvent(const std::string&, const nlohmann::json&) override {}
    void InterstitialRequested(const std::string&, bool) override {}
    void RewardedRequested(const std::string&, bool) override {}

private:
    bool _initialized = false;
};

struct Installed
{
    // Must stay the first member: the four slots below copy it in their default initialisers,
    // which run in declaration order.
    std::shared_ptr<SilentSdk> silent = std::make_shared<SilentSdk>();
    std::shared_ptr<MyAnalytics::IGameAnalyticsSdk> gameAnalytics = silent;
    std::shared_ptr<MyAnalytics::IAttributionSdk> attribution = silent;
    std::shared_ptr<MyAnalytics::IPublisherSdk> publisher = silent;
    std::shared_ptr<MyAds::IAdsSdk> ads = silent;
};

Installed& Current()
{
    static Installed installed;
    // Registered once, on first use. The reset builds a fresh Installed, which releases this
    // holder's share of the backends and also clears the silent SDK's initialised flag.
    static const int resetToken = engine::StaticState::Register([] { installed = Installed{}; });
    (void)resetToken;
    return installed;
}

} // namespace

MyAnalytics::IGameAnalyticsSdk& MakerSdks::GameAnalytics()
{
    // The reference lasts only while the slot or another owner keeps the object alive, so fetch it
    // again for each use rather than storing it across a setter call or a reset.
    return *Current().gameAnalytics;
}

MyAnalytics::IAttributionSdk& MakerSdks::Attribution()
{
    return *Current().attribution;
}

MyAnalytics::IPublisherSdk& MakerSdks::Publisher()
{
    return *Current().publisher;
}

MyAds::IAdsSdk& MakerSdks::Ads()
{
    return *Current().ads;
}

void MakerSdks::SetGameAnalytics(std::shared_ptr<MyAnalytics::IGameAnalyticsSdk> sdk)
{
    // A null pointer is ignored and the previous SDK stays, which keeps the getter's dereference
    // valid. The other three setters follow the same rule.
    if (sdk)
        Current().gameAnalytics = std::move(sdk);
}

void MakerSdks::SetAttribution(std::shared_ptr<MyAnalytics::IAttributionSdk> sdk)
{
    if (sdk)
        Current().attribution = std::move(sdk);
}

void MakerSdks::SetPublisher(std::shared_ptr<MyAnalytics::IPublisherSdk> sdk)
{
    if (sdk)
        Current().publisher = std::move(sdk);
}

void MakerSdks::SetAds(std::shared_ptr<MyAds::IAdsSdk> sdk)
{
    if (sdk)
        Current().ads = std::move(sdk);
}

} // namespace Brackenfly::Scripts
