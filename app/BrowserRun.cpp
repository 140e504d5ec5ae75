#include "app/BrowserRun.h"

#include "app/Options.h"
#include "app/Program.h"
#include "app/WindowRun.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/BrowserStorage.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

namespace app {

namespace {
// Kept in the browser's IndexedDB across visits.
constexpr const char* DATA_DIR = "/data";
// The log stays in memory: the console shows it, and a stored one would grow with every visit.
constexpr const char* LOG_FILE = "/tmp/tobble-rush-log.txt";
// Packed with the page.
constexpr const char* ASSETS_DIR = "/assets";

struct BrowserProgram
{
    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowedRun> run;
};

// Lives as long as the page: the browser calls the frames after main has returned.
BrowserProgram* program = nullptr;

// One line on the page where the game would be, and on the console.
void ShowError(const std::string& reason)
{
    std::fprintf(stderr, "tobble-rush: %s\n", reason.c_str());
    EM_ASM(
        {
            if (Module.tobbleShowError)
                Module.tobbleShowError(UTF8ToString($0));
        },
        reason.c_str());
}

void EndRun(int status)
{
    emscripten_cancel_main_loop();
    const std::optional<std::string> failure = program->session->Failure();
    engine::Log::Info("Run ended after {} frames", program->session->FramesRun());
    program->run.reset();
    program->session.reset();
    if (failure)
        ShowError(*failure);
    else if (status != 0)
        ShowError("the game stopped (status " + std::to_string(status) + ")");
}

void Frame()
{
    if (const std::optional<int> status = program->run->Step())
        EndRun(*status);
}

void Begin(const std::string& storageError)
{
    if (!storageError.empty())
        std::fprintf(stderr, "tobble-rush: progress is kept for this visit only (%s)\n", storageError.c_str());
    program->session = std::make_unique<Session>(program->options);
    std::string error;
    if (!program->session->Start(error)) {
        program->session.reset();
        ShowError(error);
        return;
    }
    engine::Log::EnableConsole(true);
    WindowRunOptions windowOptions = WindowOptionsFrom(program->options, program->session->DataDir());
    // ?seed asks for a run that repeats: the display's pace must not change it.
    windowOptions.exactFrames = program->options.seed.has_value();
    program->run = WindowedRun::Open(
        windowOptions,
        [](double unscaledDeltaTime) { return program->session->Frame(unscaledDeltaTime); }, error);
    if (!program->run) {
        program->session.reset();
        ShowError(error);
        return;
    }
    EM_ASM({
        if (Module.tobbleStarted)
            Module.tobbleStarted();
    });
    // The browser calls each frame at the display's rate and stops calling while the tab is hidden.
    emscripten_set_main_loop(Frame, 0, 0);
}
} // namespace

int RunInBrowser(int argc, char** argv)
{
    std::string error;
    std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) {
        ShowError(error);
        return 2;
    }
    if (options->headless || !options->screenshotFile.empty()) {
        ShowError("the browser build draws in the page; --headless and --screenshot are for the desktop program");
        return 2;
    }
    if (options->dataDir.empty())
        options->dataDir = DATA_DIR;
    if (options->logFile.empty())
        options->logFile = LOG_FILE;
    if (options->assetsDir.empty())
        options->assetsDir = ASSETS_DIR;
    if (!CheckAssetsDir(options->assetsDir, error)) {
        ShowError(error);
        return 1;
    }
    engine::Assets::SetRoot(options->assetsDir);
    program = new BrowserProgram{*options, nullptr, nullptr};
    engine::BrowserStorage::Mount(program->options.dataDir, Begin);
    return 0;
}

} // namespace app
