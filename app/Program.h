#pragma once

#include "app/DataFolderLock.h"
#include "app/InputRecorder.h"
#include "app/LevelChoice.h"
#include "app/Options.h"
#include "engine/core/Object.h"
#include "engine/platform/ScriptedInput.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}
namespace Infrastructure {
class LevelManagerBase;
class LevelManagerController;
} // namespace Infrastructure

namespace app {

class Autoplay;

// One run of the game: paths, log, trace, store, engine, game types, scene 0. Shared by the window and headless modes.
class Session
{
public:
    explicit Session(const Options& options);
    ~Session();

    // Sets everything up and loads the boot scene; false with a one-line reason on failure.
    bool Start(std::string& error);
    // One frame of the given real duration; false once the run should end.
    bool Frame(double unscaledDeltaTime);
    // Why the game cannot go on (a scene or level that cannot be built or started), once that has happened.
    const std::optional<std::string>& Failure() const { return _failure; }
    int64_t FramesRun() const { return _framesRun; }
    const Options& GetOptions() const { return _options; }
    const std::string& DataDir() const { return _dataDir; }
    // The bot of --autoplay, once started.
    Autoplay* Bot() const;
    // How far the runner of the level on screen is from the level's start, in metres, once there is one.
    std::optional<float> RunnerDistance();
    // Whether the runner has come `metres` from the start; false with `missed` set once the level has ended
    // before that.
    bool RunnerReached(float metres, std::string& missed);
    // Saves what is left and releases the store; the one-line reason when progress of this run could not be kept.
    std::optional<std::string> Finish();

private:
    void WatchLevelResults();
    void WatchFailures();
    bool StartReplay(std::string& error);
    bool PrepareLevelChoice(std::string& error);
    double FrameTimeOf(int64_t frame, double unscaledDeltaTime) const;
    void CheckState();

    Options _options;
    std::string _dataDir;
    DataFolderLock _lock;
    std::unique_ptr<engine::Runtime> _runtime;
    int64_t _framesRun = 0;
    int _levelResults = 0;
    std::optional<std::string> _failure;
    // Found once and kept: looking it up walks every object.
    engine::Ref<Infrastructure::LevelManagerController> _controller;
    Infrastructure::LevelManagerBase* _watchedManager = nullptr;
    uint64_t _watchedManagerId = 0;
    uint32_t _seed = 0;
    std::optional<engine::ScriptedInput> _script;
    InputRecorder _recorder;
    std::vector<engine::RecordedChecksum> _expected;
    size_t _nextExpected = 0;
    std::optional<ChosenLevel> _chosen;
    // The data folder made for --level, removed at the end.
    std::string _scratchDataDir;
    float _furthest = 0.0f;
};

// Frames between two state checksums in the trace and in a recording.
constexpr int64_t CHECKSUM_INTERVAL = 60;
// A headless --input run without --levels or --max-frames ends this many frames after the input's last frame.
constexpr int64_t INPUT_GRACE_FRAMES = 600;

// The data folder: --data-dir, else $XDG_DATA_HOME/tobble-rush, else ~/.local/share/tobble-rush.
std::string DefaultDataDir();
// The asset folder: --assets, else the installed assets where `cmake --install` puts them relative to the program
// (games/ and share/games/tobble-rush/ under one prefix), else the source tree's.
std::string FindAssetsDir(const std::string& option, const std::string& programPath);
// The running program's file (from /proc/self/exe), else argv[0] as given.
std::string RunningProgramPath(const char* argv0);
// False with a one-line reason naming the folder when `dir` is not an asset folder (missing, not a folder, or
// without build.json).
bool CheckAssetsDir(const std::string& dir, std::string& error);
// Makes the data folder when missing; false with the system's reason when it cannot be made, reached or written.
bool PrepareDataDir(const std::string& dir, std::string& error);
// False with a one-line reason when `file` cannot be written: its folder is missing, it is a folder, or it is
// not writable. Appends nothing and truncates nothing.
bool CheckWritableFile(const std::string& what, const std::string& file, std::string& error);

// Runs frames of exactly 1/60 s until the run ends; the exit status (1 after printing the failure's reason).
int RunHeadless(Session& session);

} // namespace app
