/*
 * Turns the command line into one run of the game and its exit status. Help and version end before
 * any assets are looked for; level checks and creatives need the assets root but no Session;
 * headless and windowed play share one started Session. Bad arguments give 2, while failures in
 * setup or play go through ReportFailure.
 */
#include "TobbleVersion.h"
#include "app/BrowserRun.h"
#include "app/Creatives.h"
#include "app/FailureReport.h"
#include "app/LevelChecker.h"
#include "app/Options.h"
#include "app/Program.h"
#include "app/WindowRun.h"
#include "engine/assets/Assets.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
#ifdef __EMSCRIPTEN__
    // This return comes before all option handling below, so in the browser RunInBrowser gets the
    // raw arguments.
    return app::RunInBrowser(argc, argv);
#endif
    std::string error;
    std::optional<app::Options> options = app::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tobble-rush: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("tobble-rush %s\n", TOBBLE_VERSION);
        return 0;
    }
    if (options->headless && (!options->screenshotFile.empty() || !options->videoFile.empty())) {
        // With both files given the message names --screenshot, since only an empty screenshotFile
        // selects --video.
        std::fprintf(stderr, "tobble-rush: %s draws a window; leave out --headless (it works without a display)\n",
                     options->screenshotFile.empty() ? "--video" : "--screenshot");
        return 2;
    }
    // A windowed player may have no terminal: the reason a run cannot go on is shown in a message box too.
    const app::MessageBoxFunction messageBox =
        options->headless ? app::MessageBoxFunction{} : app::MessageBoxFunction(app::ShowErrorMessageBox);
    const std::string assetsDir = app::FindAssetsDir(options->assetsDir, app::RunningProgramPath(argv[0]));
    if (!app::CheckAssetsDir(assetsDir, error))
        return app::ReportFailure(error, messageBox);
    // The root is set only after the directory passed its check, and before any of the modes below
    // start.
    engine::Assets::SetRoot(assetsDir);
    if (options->checkLevels)
        return app::CheckLevels(*options, std::cout);
    if (!options->creativesFile.empty())
        return app::RunCreatives(*options, app::RunningProgramPath(argv[0]), std::cout);
    app::Session session(*options);
    if (!session.Start(error))
        return app::ReportFailure(error, messageBox);
    if (options->headless)
        return app::RunHeadless(session);
    app::WindowRunOptions window = app::WindowOptionsFrom(*options, session.DataDir());
    // The callback holds session by reference, which works because session is declared before
    // window and outlives it; metres is copied.
    if (options->screenshotZ)
        window.screenshotDue = [&session, metres = *options->screenshotZ](std::string& missed) {
            return session.RunnerReached(metres, missed);
        };
    const int status =
        app::RunWindowed(window,
                         [&session](double unscaledDeltaTime) { return session.Frame(unscaledDeltaTime); });
    // A failure during play wins over the window's status, and returns before Finish is called.
    if (session.Failure())
        return app::ReportFailure(*session.Failure(), messageBox);
    if (const std::optional<std::string> lost = session.Finish())
        return app::ReportFailure(*lost, messageBox);
    return status;
}
