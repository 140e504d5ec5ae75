#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A headless run draws nothing, so there is no driver to ask; this bounds its screen instead.
constexpr int HEADLESS_LARGEST_SIDE = 8192;

// The command line of tobble-rush.
struct Options
{
    bool headless = false;
    bool autoplay = false;
    // With --autoplay: buy and wear the first affordable skin before each level.
    bool buySkin = false;
    bool fullscreen = false;
    bool help = false;
    // Prints the game's version and exits.
    bool version = false;
    // Plays every shipped level with the bot and prints a row a level (JSON lines with `json`).
    bool checkLevels = false;
    bool json = false;
    // --players N: the checker also plays every level with N imperfect players and reports the pass rates;
    // --plot FILE.png draws them. --population-player K is one of those players, run as a process of its own.
    std::optional<int> players;
    std::string plotFile;
    std::optional<int> populationPlayer;
    // --level NAME or index: plays (or checks) that level alone, from a fresh store.
    std::string level;
    // --map FILE.png: the checker draws the level of --level from above.
    std::string mapFile;
    // Keeps a headless run's log off standard output (the checker prints its rows there).
    bool quiet = false;
    std::string inputFile;
    std::string recordFile;
    std::optional<int> levels;
    std::optional<int64_t> maxFrames;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string logFile;
    std::string traceFile;
    std::string screenshotFile;
    std::optional<int64_t> screenshotFrame;
    // --at-z METRES: the screenshot is the first frame whose runner has come this far from its start.
    std::optional<float> screenshotZ;
    // --video FILE.mp4: every frame, at 60 per second of game time, into an H.264 video.
    std::string videoFile;
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    // Switches on the boot scene's creative recorder (its keys work from an input file too).
    bool creativeRecorder = false;
    // A video run prints "frames N" lines to standard output as it goes (what --creatives reads).
    bool progress = false;
    // --creatives FILE.json: renders every shot of the file, --jobs N of them at once.
    std::string creativesFile;
    std::optional<int> jobs;
};

// Parses argv; on a bad option (or a headless --window past HEADLESS_LARGEST_SIDE) returns nothing and sets a
// one-line reason.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
std::string UsageText();

} // namespace app
