#include "app/Options.h"
#include "app/Program.h"
#include "engine/assets/Assets.h"

#include <cstdio>
#include <cstdlib>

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
    if (!options->headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            std::fprintf(stderr, "tobble-rush: no display found; run with --headless to play without a window\n");
            return 1;
        }
        std::fprintf(stderr, "tobble-rush: the window mode is not built yet; run with --headless\n");
        return 1;
    }
    engine::Assets::SetRoot(app::FindAssetsDir(options->assetsDir, argv[0]));
    app::Session session(*options);
    if (!session.Start(error)) {
        std::fprintf(stderr, "tobble-rush: %s\n", error.c_str());
        return 1;
    }
    return app::RunHeadless(session);
}
