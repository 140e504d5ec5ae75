/*
 * Records calls to four SDK interfaces as JSON lines in one local file. InstallFor creates a
 * single backend and registers it for game analytics, attribution, publisher and ads, so their
 * calls share one file, one run id and one order. Each method packs its arguments into a JSON
 * object and hands it to Write, which adds the common fields and appends the line. The result of
 * Append is not passed on, so a caller never learns of a failed write and the game carries on.
 */
#include "game/maker/JsonlSdkBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/maker/MakerSdks.h"

#include <ctime>
#include <fmt/format.h>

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
    // Reached only by a value outside the enum, which is recorded as a start.
    return "start";
}

// 2027-01-03T04:05:06.789Z
std::string UtcText(std::chrono::system_clock::time_point time)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // The remainder is made positive so that times before 1970 work too: -1 ms gives 999, and the
    // seconds become (-1 - 999) / 1000 = -1, which is 23:59:59.999 on the last day of 1969. A
    // plain remainder would give a negative millisecond part.
    const auto millis = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
    const std::time_t seconds = static_cast<std::time_t>((sinceEpoch - millis) / 1000);
    std::tm parts = {};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", parts.tm_year + 1900, parts.tm_mon + 1,
                       parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
}
} // namespace

JsonlSdkBackend::JsonlSdkBackend(const std::filesystem::path& file, AnalyticsRunHeader header, WallClock clock,
                                 std::uintmax_t rotateBytes)
    : _file(file, rotateBytes), _runId(std::move(header.runId)), _clock(std::move(clock))
{
    // Written in the body, once the file, run id and clock that Write uses are all in place. Only
    // the run id was moved out of the header before, so its fields are still intact. This makes
    // run_start the first line of each run.
    Write("backend", "run_start", std::move(header.fields));
}

void JsonlSdkBackend::InstallFor(const std::filesystem::path& dataDir, AnalyticsRunHeader header, WallClock clock)
{
    auto backend = std::make_shared<JsonlSdkBackend>(dataDir / FILE_NAME, std::move(header), std::move(clock));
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
    // Without a score the field is left out, so a reader can tell no score from a score of 0;
    // DesignEvent treats its value the same way.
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
    // The double braces matter: the outer pair is the object and the inner one a name with its
    // value.
    Write("attribution", "set_customer_user_id", {{"customer_user_id", customerUserId}});
}

void JsonlSdkBackend::Initialize(std::function<void()> completed)
{
    Write("publisher", "initialize");
    // Set before the callback runs, so code inside it already sees the publisher as initialized.
    // The callback runs within this call, and an empty one is skipped.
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
    // The properties stay nested under their own name, so they cannot collide with the fields
    // Write adds.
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

// Expects an object or null in `fields`; indexing by name turns null into an object and throws for
// other kinds of JSON. The common fields are set last, so they replace any of the same name from
// the caller, such as a "time" in the run header. The indent of -1 in the dump keeps the object on
// one line, and newlines inside strings are escaped, which the one-record-per-line file depends
// on.
void JsonlSdkBackend::Write(const char* sdk, const char* call, nlohmann::json fields)
{
    fields["sdk"] = sdk;
    fields["call"] = call;
    fields["run"] = _runId;
    fields["time"] = UtcText(_clock());
    fields["frame"] = engine::Time::FrameCount();
    // Outside text may hold anything; replacement keeps every line valid JSON.
    _file.Append(fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace Brackenfly::Scripts
