#pragma once

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A path in the temporary folder that no other test process uses (tests run in parallel processes).
std::filesystem::path TempPath(const std::string& name);

// One runtime for a test: steps frames and fixed steps with exact 1/60 s frames, reads the log and the trace.
class SceneTestContext
{
public:
    static constexpr double FRAME = 1.0 / 60.0;

    SceneTestContext();
    ~SceneTestContext();

    engine::Runtime& Runtime() { return *_runtime; }
    void Frame(double unscaledDeltaTime = FRAME) { _runtime->RunFrame(unscaledDeltaTime); }
    void Frames(int count, double unscaledDeltaTime = FRAME);
    // Runs frames until at least `seconds` of game time have passed.
    void RunSeconds(double seconds);
    void FixedStep() { _runtime->RunFixedStep(); }

    const std::vector<std::string>& LogLines() const { return _log; }
    bool LogContains(const std::string& text) const;
    const std::vector<nlohmann::json>& TraceLines() const { return _trace; }
    std::vector<nlohmann::json> TraceOf(const std::string& kind) const;

private:
    std::unique_ptr<engine::Runtime> _runtime;
    std::vector<std::string> _log;
    std::vector<nlohmann::json> _trace;
};

} // namespace testing_support
