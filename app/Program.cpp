#include "app/Program.h"

#include "TobbleVersion.h"
#include "app/Autoplay.h"
#include "app/FailureReport.h"
#include "app/LevelChoice.h"
#include "app/OutputFiles.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateChecksum.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedInput.h"
#include "game/flow/GameTypes.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/LevelStartFailure.h"
#include "game/maker/CreativeRecorder.h"
#include "game/maker/JsonlSdkBackend.h"
#include "game/units/PlayerUnit.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

#include <random>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

constexpr double HEADLESS_FRAME = STANDARD_FRAME;
// The screen size of a headless run when --window is not given.
constexpr int HEADLESS_WIDTH = 1080;
constexpr int HEADLESS_HEIGHT = 1920;

std::string DefaultDataDir()
{
    // An empty variable counts as unset, here and for HOME; otherwise the result would be a path
    // relative to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "tobble-rush").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/tobble-rush").string();
    return (fs::current_path() / "tobble-rush-data").string();
}

std::string FindAssetsDir(const std::string& option, const std::string& programPath)
{
    if (!option.empty())
        return option;
    std::error_code error;
    const fs::path program = fs::weakly_canonical(fs::path(programPath), error);
    const fs::path installed = (program.parent_path() / TOBBLE_ASSETS_FROM_PROGRAM).lexically_normal();
    if (fs::is_regular_file(installed / "build.json", error))
        return installed.string();
    return engine::Assets::Root().string();
}

std::string RunningProgramPath(const char* argv0)
{
    // Started from PATH (a menu entry runs plain "tobble-rush"), argv[0] names no folder.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return self.string();
    return argv0 ? argv0 : "";
}

bool CheckAssetsDir(const std::string& dir, std::string& error)
{
    std::error_code fsError;
    const fs::file_status status = fs::status(dir, fsError);
    if (!fs::exists(status))
        error = "the asset folder " + dir + " does not exist";
    else if (!fs::is_directory(status))
        error = "the asset folder " + dir + " is not a folder";
    else if (!fs::is_regular_file(fs::path(dir) / "build.json", fsError))
        error = "the asset folder " + dir + " has no build.json";
    else
        return true;
    return false;
}

bool PrepareDataDir(const std::string& dir, std::string& error)
{
    std::error_code fsError;
    fs::create_directories(dir, fsError);
    // The reason told is the system's (permission, name too long, a symlink loop), not a guess.
    if (fsError) {
        error = "cannot create the data folder " + Shown(dir) + ": " + fsError.message();
        return false;
    }
    const fs::file_status status = fs::status(dir, fsError);
    if (fsError) {
        error = "cannot use the data folder " + Shown(dir) + ": " + fsError.message();
        return false;
    }
    if (!fs::is_directory(status)) {
        error = "the data folder " + Shown(dir) + " is not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write in the data folder " + Shown(dir) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CheckWritableFile(const std::string& what, const std::string& file, std::string& error)
{
    const auto fail = [&](const std::string& reason) {
        error = "cannot write the " + what + " " + file + ": " + reason;
        return false;
    };
    std::error_code fsError;
    const fs::path path(file);
    if (fs::is_directory(path, fsError))
        return fail("it is a folder");
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const fs::file_status folderStatus = fs::status(folder, fsError);
    if (!fs::exists(folderStatus))
        return fail("the folder " + folder.string() + " " +
                    (fsError && fsError != std::errc::no_such_file_or_directory ? "cannot be reached: " + fsError.message()
                                                                                : std::string("does not exist")));
    if (!fs::is_directory(folderStatus))
        return fail(folder.string() + " is not a folder");
    const bool existed = fs::exists(path, fsError);
    errno = 0;
    // Append mode: an existing file is left as it is.
    if (FILE* probe = std::fopen(file.c_str(), "a")) {
        std::fclose(probe);
        if (!existed)
            fs::remove(path, fsError);
        return true;
    }
    return fail(errno != 0 ? std::strerror(errno) : "it cannot be opened");
}

namespace {
// A fresh id for each launch, whatever the seed, so the analytics lines of two runs never mix.
Brackenfly::Scripts::AnalyticsRunHeader AnalyticsRun()
{
    std::random_device device;
    const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) | device();
    return {fmt::format("{:016x}", id), {{"version", TOBBLE_VERSION}}};
}

std::vector<NamedFile> OutputsOf(const Options& options, const std::string& logFile)
{
    std::vector<NamedFile> outputs{{"log file", logFile}};
    for (const NamedFile& output : {NamedFile{"trace file", options.traceFile}, NamedFile{"recording", options.recordFile},
                                    NamedFile{"video", options.videoFile}, NamedFile{"screenshot", options.screenshotFile}})
        if (!output.path.empty())
            outputs.push_back(output);
    return outputs;
}

std::vector<NamedFile> KeptFilesOf(const Options& options, const std::string& dataDir)
{
    std::vector<NamedFile> kept = StoreFiles(dataDir);
    kept.push_back({"the data folder's lock", (fs::path(dataDir) / DataFolderLock::FILE_NAME).string()});
    if (!options.inputFile.empty())
        kept.push_back({"the input file", options.inputFile});
    return kept;
}
} // namespace

Autoplay* Session::Bot() const
{
    return _runtime ? _runtime->FindSystem<Autoplay>() : nullptr;
}

Session::Session(const Options& options) : _options(options) {}

Session::~Session()
{
    if (_runtime) {
        engine::Prefs::Close();
        _runtime.reset();
    }
    engine::Trace::Close();
    engine::Log::CloseFile();
    if (!_scratchDataDir.empty()) {
        std::error_code error;
        fs::remove_all(_scratchDataDir, error);
    }
}

// --level plays from a fresh store: a folder of its own unless one is given, and then it must hold no progress.
bool Session::PrepareLevelChoice(std::string& error)
{
    _chosen = ChooseLevel(_options.level, error);
    if (!_chosen)
        return false;
    if (_options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tobble-level-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = std::string("cannot make a data folder for --level: ") + std::strerror(errno);
            return false;
        }
        _scratchDataDir = _dataDir = pattern;
        return true;
    }
    std::error_code fsError;
    if (fs::exists(fs::path(_dataDir) / engine::Prefs::FILE_NAME, fsError)) {
        error = "--level plays from a fresh state, but the data folder " + Shown(_dataDir) +
                " holds saved progress; give an empty --data-dir";
        return false;
    }
    return true;
}

bool Session::Start(std::string& error)
{
    _dataDir = _options.dataDir.empty() ? DefaultDataDir() : _options.dataDir;
    if (!_options.level.empty() && !PrepareLevelChoice(error))
        return false;
    if (!PrepareDataDir(_dataDir, error))
        return false;
    // Before anything in the folder is opened: a second copy would overwrite the first one's progress and log.
    if (!_lock.Take(_dataDir, error))
        return false;
    const std::string logFile = _options.logFile.empty() ? (fs::path(_dataDir) / "log.txt").string() : _options.logFile;
    const std::string& traceFile = _options.traceFile;
    // Every output is told apart from the others, the store and the input before any is opened.
    if (!CheckOutputsApart(OutputsOf(_options, logFile), KeptFilesOf(_options, _dataDir), error))
        return false;
    // Both are checked before either is opened, so a bad one truncates nothing.
    if (!CheckWritableFile("log file", logFile, error))
        return false;
    if (!traceFile.empty() && !CheckWritableFile("trace file", traceFile, error))
        return false;
    // A picture or a video into a folder that is not there would be lost at the end of the run, or make folders.
    if (!_options.screenshotFile.empty() && !CheckWritableFile("screenshot", _options.screenshotFile, error))
        return false;
    if (!_options.videoFile.empty() && !CheckWritableFile("video", _options.videoFile, error))
        return false;
    if (!StartReplay(error))
        return false;
    if (!engine::Log::OpenFile(logFile)) {
        error = "cannot write the log file " + logFile;
        return false;
    }
    if (!traceFile.empty() && !engine::Trace::Open(traceFile, &error))
        return false;
    engine::Log::EnableConsole(_options.headless && !_options.quiet);
    engine::Log::Info("Assets from {}", engine::Log::Printable(engine::Assets::Root().string()));
    if (!_lock.Warning().empty())
        engine::Log::Warning("{}", _lock.Warning());

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    _runtime = std::make_unique<engine::Runtime>();
    WatchFailures();
    engine::Application::SetPersistentDataPath(_dataDir);
    // What the maker services would send goes to <data dir>/analytics.jsonl; nothing leaves the machine.
    Brackenfly::Scripts::JsonlSdkBackend::InstallFor(_dataDir, AnalyticsRun(),
                                                     [] { return std::chrono::system_clock::now(); });
    engine::Prefs::Open(_dataDir);
    if (_chosen) {
        SeedStoreFor(*_chosen);
        try {
            PlayOnly(*_chosen);
        } catch (const std::exception& failure) {
            error = failure.what();
            return false;
        }
        engine::Log::Info("--level: level {} is {} ({}), played alone", _chosen->index, _chosen->name, _chosen->file);
    }
    engine::Random::InitState(_seed);
    if (_options.headless) {
        // A headless run is a test or a bot: addresses are logged, never opened.
        engine::Application::SetUrlLauncher(
            [](const std::string& url) { engine::Log::Info("Headless run: not opening {}", url); });
    }
    if (_options.headless)
        engine::Screen::SetSize(_options.windowWidth.value_or(HEADLESS_WIDTH),
                                _options.windowHeight.value_or(HEADLESS_HEIGHT));
    // Input goes first in the frame, before the systems that read it.
    engine::InputSystem& input = engine::InputSystem::Current();
    if (_options.autoplay)
        _runtime->System<Autoplay>().SetBuySkin(_options.buySkin);
    if (_script)
        input.SetScript(*_script);
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    if (_options.creativeRecorder)
        Brackenfly::Scripts::Creatives::CreativeRecorder::SwitchOn();
    return true;
}

// A scene that fails to load or a level that cannot start ends the run: the first reason is the one told.
void Session::WatchFailures()
{
    auto fail = [this](const std::string& reason) {
        if (!_failure)
            _failure = OneLine(reason);
    };
    engine::SceneManager::SceneLoadFailed +=
        engine::Delegate<int, const std::string&>([fail](int, const std::string& reason) { fail(reason); });
    Infrastructure::LevelStartFailure::OnLevelStartFailed += engine::Delegate<const std::string&>(fail);
    engine::Runtime::OnStartupFailed += engine::Delegate<const std::string&>(fail);
}

// Counts won and lost levels for --levels, following the manager of the game scene once it exists.
void Session::WatchLevelResults()
{
    if (!_controller)
        _controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    Infrastructure::LevelManagerController* controller = _controller.Get();
    Infrastructure::LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    // Subscribing again to the same manager would count each result twice. The address alone does
    // not identify it, since a new manager can be placed where a destroyed one was, so the
    // instance id is compared as well.
    if (!manager || (manager == _watchedManager && manager->InstanceId() == _watchedManagerId))
        return;
    _watchedManager = manager;
    _watchedManagerId = manager->InstanceId();
    manager->OnLevelCompleted += engine::Delegate<>([this] { ++_levelResults; });
    manager->OnLevelNotPassed += engine::Delegate<>([this] { ++_levelResults; });
}

// Reads the input file, picks the seed (--seed, else the recording's, else a fresh one) and opens the recording,
// all before the log or the trace is written to.
bool Session::StartReplay(std::string& error)
{
    if (!_options.inputFile.empty()) {
        try {
            _script = engine::ScriptedInput::Load(_options.inputFile);
        } catch (const std::exception& failure) {
            error = failure.what();
            return false;
        }
        _expected = _script->Checksums();
        // A checksum the run never takes would never be compared: the file is not what it claims.
        for (size_t i = 0; i < _expected.size(); ++i) {
            const int64_t frame = _expected[i].frame;
            if (frame % CHECKSUM_INTERVAL != 0 || (i > 0 && _expected[i - 1].frame == frame)) {
                error = fmt::format("{}: the checksum at frame {} is {}; checksums are taken once every {} frames",
                                    Shown(_options.inputFile), frame,
                                    frame % CHECKSUM_INTERVAL != 0 ? "off the grid" : "given twice", CHECKSUM_INTERVAL);
                return false;
            }
        }
    }
    _seed = _options.seed ? *_options.seed : (_script && _script->Seed()) ? *_script->Seed() : std::random_device{}();
    if (_options.recordFile.empty())
        return true;
    return CheckWritableFile("recording", _options.recordFile, error) &&
           _recorder.Open(_options.recordFile, _seed, error);
}

// A recorded frame keeps its recorded duration, so a windowed run replays exactly, windowed or headless.
double Session::FrameTimeOf(int64_t frame, double unscaledDeltaTime) const
{
    // The caller's duration is used without a recording and for frames after its end. Within it, a
    // frame that has no duration of its own takes STANDARD_FRAME, not the caller's value.
    if (!_script || !_script->IsRecording() || frame > _script->LastFrame())
        return unscaledDeltaTime;
    return _script->FrameTime(frame).value_or(STANDARD_FRAME);
}

// Every CHECKSUM_INTERVAL frames: the checksum goes to the trace and the recording, and is held against the one
// the replayed recording took at that frame.
void Session::CheckState()
{
    const int64_t frame = engine::Time::FrameCount();
    // Only a recording, a replay or a trace reads the checksum, and taking it walks every object.
    if (frame % CHECKSUM_INTERVAL != 0 || (!_recorder.IsRecording() && _expected.empty() && !engine::Trace::Recording()))
        return;
    const uint64_t value = engine::StateChecksum::Of(*_runtime);
    if (engine::Trace::Recording())
        engine::Trace::Write("checksum", {{"value", fmt::format("{:016x}", value)}});
    _recorder.Checksum(frame, value);
    // Skips recorded checksums of frames already past. This relies on `_expected` being in rising
    // frame order.
    while (_nextExpected < _expected.size() && _expected[_nextExpected].frame < frame)
        ++_nextExpected;
    if (_nextExpected >= _expected.size() || _expected[_nextExpected].frame != frame)
        return;
    const uint64_t recorded = _expected[_nextExpected++].value;
    if (recorded == value || _failure)
        return;
    // `_nextExpected` has already moved past the entry just compared, so that entry is at - 1 and
    // the one before it at - 2. With recorded frames 100, 200 and 300 and a mismatch at 300, it is
    // 3 and entry 1 names frame 200.
    const std::string since = _nextExpected >= 2
                                  ? fmt::format("it matched at frame {}", _expected[_nextExpected - 2].frame)
                                  : std::string("no earlier checksum matched");
    _failure = fmt::format("the replay no longer matches the recording at frame {} (checksum {:016x}, recorded {:016x}); {}",
                           frame, value, recorded, since);
}

bool Session::Frame(double unscaledDeltaTime)
{
    if (_options.levels || _options.screenshotZ)
        WatchLevelResults();
    const int64_t frame = engine::Time::FrameCount() + 1;
    const double duration = FrameTimeOf(frame, unscaledDeltaTime);
    _runtime->RunFrame(duration);
    engine::Prefs::RetryFailedSave();
    ++_framesRun;
    _recorder.AfterFrame(frame, duration);
    CheckState();
    // A trace or recording cut short is a failed run, not a finished one.
    if (!_failure && !engine::Trace::WriteError().empty())
        _failure = engine::Trace::WriteError();
    if (!_failure && !_recorder.Error().empty())
        _failure = _recorder.Error();
    if (_failure)
        return false;
    if (_options.maxFrames && _framesRun >= *_options.maxFrames)
        return false;
    if (_options.levels && _levelResults >= *_options.levels)
        return false;
    // Nothing else ends a headless replay: it stops a while after the input's last frame.
    if (_script && _options.headless && !_options.levels && !_options.maxFrames &&
        frame >= _script->LastFrame() + INPUT_GRACE_FRAMES) {
        engine::Log::Info("The input ended at frame {}; the run stops {} frames later", _script->LastFrame(),
                          INPUT_GRACE_FRAMES);
        return false;
    }
    return !engine::Application::IsQuitRequested();
}

std::optional<float> Session::RunnerDistance()
{
    if (!_controller)
        _controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    Infrastructure::LevelManagerBase* manager = _controller ? _controller->Current() : nullptr;
    Infrastructure::Level* level = manager ? manager->CurrentLevel() : nullptr;
    Unit::PlayerUnit* player = level ? level->Player() : nullptr;
    if (!player)
        return std::nullopt;
    return player->GetTransform().Position().z - level->GetTransform().Position().z;
}

bool Session::RunnerReached(float metres, std::string& missed)
{
    const std::optional<float> distance = RunnerDistance();
    if (distance && *distance >= metres) {
        engine::Log::Info("The runner is {:.2f} m from the start at frame {}", *distance, engine::Time::FrameCount());
        return true;
    }
    if (distance)
        _furthest = std::max(_furthest, *distance);
    if (_levelResults > 0)
        missed = fmt::format("the level ended before the runner reached {:g} m (it came to {:.1f} m)", metres, _furthest);
    return false;
}

std::optional<std::string> Session::Finish()
{
    if (!_runtime || engine::Prefs::Close())
        return std::nullopt;
    return "progress not saved: " + engine::Prefs::Trouble();
}

int RunHeadless(Session& session)
{
    while (session.Frame(HEADLESS_FRAME)) {
    }
    engine::Log::Info("Headless run ended after {} frames", session.FramesRun());
    if (session.Failure())
        return ReportFailure(*session.Failure());
    if (const std::optional<std::string> lost = session.Finish())
        return ReportFailure(*lost);
    return 0;
}

} // namespace app
