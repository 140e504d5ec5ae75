/*
 * Sets up a runtime for one test and records its trace and log lines in memory, where LogContains
 * and TraceOf search them. Frames and RunSeconds drive it a frame at a time.
 */
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

#include "engine/assets/Assets.h"
#include "engine/core/CoreTypes.h"

#include <algorithm>
#include <unistd.h>

namespace testing_support {

std::filesystem::path TempPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

SceneTestContext::SceneTestContext()
{
    engine::RegisterEngineTypes();
    engine::Assets::SetRoot(TOBBLE_TEST_ASSETS);
    engine::Trace::Capture(&_trace);
    // Lines take the form "level: message", so a search can tell the level by the start of the
    // line.
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view message) {
        _log.push_back(std::string(engine::Log::LevelName(level)) + ": " + std::string(message));
    });
    _runtime = std::make_unique<engine::Runtime>();
}

SceneTestContext::~SceneTestContext()
{
    // The runtime goes first, while the hooks still lead to live members; clearing them then keeps
    // later output from reaching a destroyed object.
    _runtime.reset();
    engine::Log::SetListener(nullptr);
    engine::Trace::Capture(nullptr);
}

void SceneTestContext::Frames(int count, double unscaledDeltaTime)
{
    for (int i = 0; i < count; ++i)
        Frame(unscaledDeltaTime);
}

void SceneTestContext::RunSeconds(double seconds)
{
    // The small slack keeps rounding in the summed frame times from costing an extra frame.
    const double end = engine::Time::CurrentTime() + seconds - 1e-9;
    while (engine::Time::CurrentTime() < end)
        Frame();
}

bool SceneTestContext::LogContains(const std::string& text) const
{
    return std::any_of(_log.begin(), _log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::vector<nlohmann::json> SceneTestContext::TraceOf(const std::string& kind) const
{
    std::vector<nlohmann::json> lines;
    for (const auto& line : _trace)
        if (line["kind"] == kind)
            lines.push_back(line);
    return lines;
}

} // namespace testing_support
