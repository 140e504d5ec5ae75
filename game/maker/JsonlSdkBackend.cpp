/*
 * Turns calls on the four SDK interfaces into JSON lines in one append-only file. Each method
 * names its service and call, packs its arguments into a JSON object and passes it to Write, which
 * adds the common fields and flushes the line. The only state besides the stream is the
 * publisher's initialised flag.
 */
#include "game/maker/JsonlSdkBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/maker/MakerSdks.h"

namespace Brackenfly::Scripts {

namespace {
const char* StatusName(MyAnalytics::ProgressionStatus status)
{
    switch (status) {
    case MyAnalytics::ProgressionStatus::Start:
        return "start";
    case MyAnalytics::ProgressionStatus::Complete:
        return "complete";
    case MyAnalytics::ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators, so the caller still gets a valid string
    // instead of undefined behaviour.
    return "start";
}
} // namespace

JsonlSdkBackend::JsonlSdkBackend(const std::filesystem::path& file) : _file(file, std::ios::app)
{
    if (!_file)
        engine::Log::Warning("Analytics backend: cannot write {}", engine::Log::Printable(file.string()));
}

void JsonlSdkBackend::InstallFor(const std::filesystem::path& dataDir)
{
    // One shared object serves as all four SDKs, so their lines go through a single stream and
    // keep the order of the calls.
    auto backend = std::make_shared<JsonlSdkBackend>(dataDir / FILE_NAME);
    MakerSdks::SetGameAnalytics(backend);
    MakerSdks::SetAttribution(backend);
    MakerSdks::SetPublisher(backend);
    MakerSdks::SetAds(backend);
}

void JsonlSdkBackend::Initialize()
{
    Write("analytics", "initialize");
}

void JsonlSdkBackend::RequestTrackingAuthorization()
{
    Write("analytics", "request_tracking_authorization");
}

void JsonlSdkBackend::ProgressionEvent(MyAnalytics::ProgressionStatus status, const std::string& progression,
                                       std::optional<int> score)
{
    nlohmann::json fields = {{"status", StatusName(status)}, {"progression", progression}};
    // Tests presence, not value: a score of 0 is written, and a missing score leaves the key out.
    if (score)
        fields["score"] = *score;
    Write("analytics", "progression", std::move(fields));
}

void JsonlSdkBackend::DesignEvent(const std::string& eventId, std::optional<float> value)
{
    nlohmann::json fields = {{"event", eventId}};
    if (value)
        fields["value"] = *value;
    Write("analytics", "design", std::move(fields));
}

void JsonlSdkBackend::SetCustomerUserId(const std::string& customerUserId)
{
    Write("attribution", "set_customer_user_id", {{"customer_user_id", customerUserId}});
}

void JsonlSdkBackend::Initialize(std::function<void()> completed)
{
    Write("publisher", "initialize");
    // Set before the callback runs, so code inside it already sees IsInitialized() return true.
    _publisherInitialized = true;
    if (completed)
        completed();
}

void JsonlSdkBackend::ActivateApp()
{
    Write("publisher", "activate_app");
}

void JsonlSdkBackend::SendEvent(const std::string& eventName, const nlohmann::json& properties)
{
    // The properties stay nested under their own key, so a property called "call" or "frame"
    // cannot collide with the fields Write adds.
    Write("publisher", "event", {{"event", eventName}, {"properties", properties}});
}

void JsonlSdkBackend::InterstitialRequested(const std::string& placement, bool shown)
{
    Write("ads", "interstitial_request", {{"placement", placement}, {"shown", shown}});
}

void JsonlSdkBackend::RewardedRequested(const std::string& placement, bool shown)
{
    Write("ads", "rewarded_request", {{"placement", placement}, {"shown", shown}});
}

void JsonlSdkBackend::Write(const char* sdk, const char* call, nlohmann::json fields)
{
    // A failed write also leaves the stream in an error state, so later calls are dropped here
    // too.
    if (!_file)
        return;
    // Set after the caller's fields, so these three names win over equal ones. DesignEvent("tap")
    // without a value on frame 12 gives
    // {"call":"design","event":"tap","frame":12,"sdk":"analytics"}.
    fields["sdk"] = sdk;
    fields["call"] = call;
    fields["frame"] = engine::Time::FrameCount();
    // Outside text may hold anything; replacement keeps every line valid JSON.
    _file << fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _file.flush();
}

} // namespace Brackenfly::Scripts
