/*
 * Provides a test double that serves as both the analytics and the publisher SDK and writes the
 * calls it records as texts into one list. Install puts it in place and hands the test the same
 * object, so code under test writes to the list and the test reads it. Texts are compared exactly
 * or by prefix, which makes their format part of what the tests rely on.
 */
#pragma once

#include "game/maker/MakerSdks.h"

#include <memory>
#include <string>
#include <vector>

namespace maker_test {

// Keeps every analytics and publisher call as one short text, e.g. "progression start Level 1".
class RecordingSdk final : public Brackenfly::Scripts::MyAnalytics::IGameAnalyticsSdk,
                           public Brackenfly::Scripts::MyAnalytics::IPublisherSdk
{
public:
    // One object fills both slots, and each Install starts with empty lists.
    static std::shared_ptr<RecordingSdk> Install()
    {
        auto sdk = std::make_shared<RecordingSdk>();
        Brackenfly::Scripts::MakerSdks::SetGameAnalytics(sdk);
        Brackenfly::Scripts::MakerSdks::SetPublisher(sdk);
        return sdk;
    }

    void Initialize() override { calls.push_back("initialize"); }
    // Leaves no text, and neither does ActivateApp.
    void RequestTrackingAuthorization() override {}
    void ProgressionEvent(Brackenfly::Scripts::MyAnalytics::ProgressionStatus status, const std::string& progression,
                          std::optional<int> score) override
    {
        // Indexed by the status's numeric value, so the order must match the enum, and a value
        // beyond 2 would read past the array.
        static const char* names[] = {"start", "complete", "fail"};
        calls.push_back(std::string("progression ") + names[static_cast<int>(status)] + " " + progression);
        // Pushed even when empty, so scores[i] belongs to the i-th progression call, not to
        // calls[i].
        scores.push_back(score);
    }
    void DesignEvent(const std::string& eventId, std::optional<float> value) override
    {
        // A value is cut to a whole number, so 2.9 is recorded as "2". Without one there is no
        // trailing space.
        calls.push_back("design " + eventId + (value ? " " + std::to_string(static_cast<int>(*value)) : ""));
    }
    bool IsInitialized() const override { return true; }
    // Runs the callback before returning, so callers see start-up finish at once. An empty
    // function would throw here.
    void Initialize(std::function<void()> completed) override { completed(); }
    void ActivateApp() override {}
    void SendEvent(const std::string& eventName, const nlohmann::json& properties) override
    {
        // The JSON is compact with its keys sorted, so the text does not depend on the order in
        // which properties were added.
        calls.push_back("event " + eventName + " " + properties.dump());
    }

    bool Has(const std::string& call) const
    {
        for (const std::string& recorded : calls)
            if (recorded == call)
                return true;
        return false;
    }

    // Whether some call starts with `prefix`.
    bool HasStarting(const std::string& prefix) const
    {
        for (const std::string& recorded : calls)
            if (recorded.starts_with(prefix))
                return true;
        return false;
    }

    std::vector<std::string> calls;
    // The score of each progression call, in order.
    std::vector<std::optional<int>> scores;
};

} // namespace maker_test
