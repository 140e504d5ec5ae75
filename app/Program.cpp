#include "app/Program.h"

#include "app/Autoplay.h"
#include "app/FailureReport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedInput.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelManagerController.h"
#include "game/maker/JsonlSdkBackend.h"
#include "game/flow/LevelStartFailure.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace app {

namespace fs = std::filesystem;

constexpr double HEADLESS_FRAME = 1.0 / 60.0;
constexpr int HEADLESS_WIDTH = 1080;
constexpr int HEADLESS_HEIGHT = 1920;

std::string DefaultDataDir()
{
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
    const fs::path installed = program.parent_path().parent_path() / "share/tobble-rush/assets";
    if (fs::is_regular_file(installed / "build.json", error))
        return installed.string();
    return engine::Assets::Root().string();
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
}

bool Session::Start(std::string& error)
{
    _dataDir = _options.dataDir.empty() ? DefaultDataDir() : _options.dataDir;
    std::error_code fsError;
    fs::create_directories(_dataDir, fsError);
    if (!fs::is_directory(_dataDir)) {
        error = "cannot create the data folder " + _dataDir;
        return false;
    }
    if (!_options.traceFile.empty() && !engine::Trace::Open(_options.traceFile, &error))
        return false;
    const std::string logFile = _options.logFile.empty() ? (fs::path(_dataDir) / "log.txt").string() : _options.logFile;
    if (!engine::Log::OpenFile(logFile)) {
        error = "cannot write the log file " + logFile;
        return false;
    }
    engine::Log::EnableConsole(_options.headless);

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    _runtime = std::make_unique<engine::Runtime>();
    WatchFailures();
    engine::Application::SetPersistentDataPath(_dataDir);
    // What the maker services would send goes to <data dir>/analytics.jsonl; nothing leaves the machine.
    Brackenfly::Scripts::JsonlSdkBackend::InstallFor(_dataDir);
    engine::Prefs::Open(_dataDir);
    engine::Random::InitState(_options.seed ? *_options.seed : std::random_device{}());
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
        _runtime->System<Autoplay>();
    if (!_options.inputFile.empty()) {
        try {
            input.SetScript(engine::ScriptedInput::Load(_options.inputFile));
        } catch (const std::exception& failure) {
            error = failure.what();
            return false;
        }
    }
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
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
}

// Counts won and lost levels for --levels, following the manager of the game scene once it exists.
void Session::WatchLevelResults()
{
    auto* controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    Infrastructure::LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    if (!manager || (manager == _watchedManager && manager->InstanceId() == _watchedManagerId))
        return;
    _watchedManager = manager;
    _watchedManagerId = manager->InstanceId();
    manager->OnLevelCompleted += engine::Delegate<>([this] { ++_levelResults; });
    manager->OnLevelNotPassed += engine::Delegate<>([this] { ++_levelResults; });
}

bool Session::Frame(double unscaledDeltaTime)
{
    if (_options.levels)
        WatchLevelResults();
    _runtime->RunFrame(unscaledDeltaTime);
    ++_framesRun;
    if (_failure)
        return false;
    if (_options.maxFrames && _framesRun >= *_options.maxFrames)
        return false;
    if (_options.levels && _levelResults >= *_options.levels)
        return false;
    return !engine::Application::IsQuitRequested();
}

int RunHeadless(Session& session)
{
    while (session.Frame(HEADLESS_FRAME)) {
    }
    engine::Log::Info("Headless run ended after {} frames", session.FramesRun());
    if (session.Failure())
        return ReportFailure(*session.Failure());
    return 0;
}

} // namespace app
