#include "app/Options.h"
#include "app/Program.h"
#include "app/WindowRun.h"
#include "engine/assets/Assets.h"

#include <cstdio>

int main(int argc, char** argv)
{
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
    if (options->headless && !options->screenshotFile.empty()) {
        std::fprintf(stderr, "tobble-rush: --screenshot draws a window; leave out --headless (Xvfb works)\n");
        return 2;
    }
    const std::string assetsDir = app::FindAssetsDir(options->assetsDir, argv[0]);
    if (!app::CheckAssetsDir(assetsDir, error)) {
        std::fprintf(stderr, "tobble-rush: %s\n", error.c_str());
        return 1;
    }
    engine::Assets::SetRoot(assetsDir);
    app::Session session(*options);
    if (!session.Start(error)) {
        std::fprintf(stderr, "tobble-rush: %s\n", error.c_str());
        return 1;
    }
    if (options->headless)
        return app::RunHeadless(session);
    return app::RunWindowed(app::WindowOptionsFrom(*options, session.DataDir()),
                            [&session](double unscaledDeltaTime) { return session.Frame(unscaledDeltaTime); });
}
