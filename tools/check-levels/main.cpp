// check-levels: plays every shipped level headless with the bot and straight ahead, one row a level.
#include "app/LevelChecker.h"
#include "app/Options.h"
#include "app/Program.h"
#include "engine/assets/Assets.h"

#include <cstdio>
#include <iostream>
#include <vector>

// Exits with 2 for options that do not parse and 1 for an unusable assets folder; otherwise the
// status is the one CheckLevels returns.
int main(int argc, char** argv)
{
    std::vector<const char*> arguments(argv, argv + argc);
    // Added as if typed last on the command line, so the user need not give it. The vector copies
    // only the pointers; the strings remain argv's.
    arguments.push_back("--check-levels");
    std::string error;
    std::optional<app::Options> options =
        app::ParseOptions(static_cast<int>(arguments.size()), arguments.data(), error);
    if (!options) {
        std::fprintf(stderr, "check-levels: %s\n", error.c_str());
        return 2;
    }
    // Answered before the assets are looked for, so the help works without an assets folder.
    if (options->help) {
        std::fputs("usage: check-levels [--json] [--assets DIR] [--seed N] [--level NAME|INDEX [--map FILE.png]]\n"
                   "                    [--players N] [--plot FILE.png]\n"
                   "Plays every level of the level list (or only --level's) headless, with the bot and straight\n"
                   "ahead, one row a level: PASS or FAIL and why; exits non-zero when a level fails. --map draws\n"
                   "the level from above with the bot's path and fights.\n",
                   stdout);
        return 0;
    }
    const std::string assetsDir = app::FindAssetsDir(options->assetsDir, app::RunningProgramPath(argv[0]));
    if (!app::CheckAssetsDir(assetsDir, error)) {
        std::fprintf(stderr, "check-levels: %s\n", error.c_str());
        return 1;
    }
    // The root is set only once the folder has passed its check, and before the levels are played.
    engine::Assets::SetRoot(assetsDir);
    return app::CheckLevels(*options, std::cout);
}
