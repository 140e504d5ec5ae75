/*
 * Turns the command line into an Options value in two stages. The loop in ParseOptions reads each
 * option and checks its value alone; the checks after it look at combinations, so the order of the
 * options on the command line does not matter to them. The first failure ends the parse with a
 * one-line reason and no Options. Nothing is opened or started here: file names are stored as
 * given.
 */
#include "app/Options.h"

#include "app/FailureReport.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string_view>

namespace app {

namespace {

// Succeeds only when the number uses up the whole text: "12x" stops at the "x" and fails, and so
// do an empty text, a leading "+" or space, and a number too large for T. The value may already be
// overwritten on failure (12 in that example), so callers use it only after true.
template <class T> bool ParseNumber(std::string_view text, T& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A plain decimal such as 35 or 62.5 (no sign, exponent or spaces); the browser's library has no from_chars for it.
std::optional<float> ParseDecimal(std::string_view text)
{
    // With no point at all, find and rfind both give npos and compare equal, so "35" passes. In
    // "1.2.3" they give 1 and 3, so a second point is refused. At least one digit must stand on
    // each side of a point: ".5" and "5." are refused.
    if (text.empty() || text.size() > 32 || text.find_first_not_of("0123456789.") != std::string_view::npos ||
        text.front() == '.' || text.back() == '.' || text.find('.') != text.rfind('.'))
        return std::nullopt;
    // strtof reads up to a terminating zero, which a string_view does not promise, hence the copy.
    return std::strtof(std::string(text).c_str(), nullptr);
}

// Splits at the first "x": "720x1280" gives 720 and 1280. In "720x1280x2" the second part is
// "1280x2", which ParseNumber refuses. Zero and negative sides fail too. Either output may have
// changed when this returns false.
bool ParseSize(std::string_view text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

// Each shot of a --creatives file says how its run is played and recorded; only the assets and the jobs are left.
bool CreativesAlone(const Options& options, std::string& error)
{
    // Options that need --check-levels, such as --json, --players, --plot and --map, are not in
    // this table: --check-levels itself is refused here, and the later checks in ParseOptions
    // refuse them without it. An option added for single runs needs its own row.
    const std::pair<bool, const char*> unused[] = {{options.headless, "--headless"},
                                                   {options.autoplay, "--autoplay"},
                                                   {!options.inputFile.empty(), "--input"},
                                                   {!options.recordFile.empty(), "--record"},
                                                   {!options.videoFile.empty(), "--video"},
                                                   {!options.screenshotFile.empty(), "--screenshot"},
                                                   {options.maxFrames.has_value(), "--max-frames"},
                                                   {options.levels.has_value(), "--levels"},
                                                   {options.windowWidth.has_value(), "--window"},
                                                   {!options.dataDir.empty(), "--data-dir"},
                                                   {options.checkLevels, "--check-levels"},
                                                   {options.seed.has_value(), "--seed"},
                                                   {options.buySkin, "--buy-skin"},
                                                   {!options.logFile.empty(), "--log"},
                                                   {!options.traceFile.empty(), "--trace"},
                                                   {options.creativeRecorder, "--creative-recorder"},
                                                   {options.progress, "--progress"},
                                                   {options.fullscreen, "--fullscreen"}};
    // Reports the first given option in the table's order, which need not be the first on the
    // command line.
    for (const auto& [given, name] : unused)
        if (given) {
            error = std::string(name) +
                    " does not go with --creatives (it takes --jobs and --assets; each shot says how it is played)";
            return false;
        }
    return true;
}

} // namespace

std::string UsageText()
{
    // Written by hand and not derived from ParseOptions, so a new option has to be added in both
    // places. --population-player is accepted there but not listed here.
    return "usage: tobble-rush [--headless] [--autoplay] [--input FILE] [--record FILE] [--levels N] [--max-frames N]\n"
           "                   [--seed N] [--data-dir DIR] [--assets DIR] [--log FILE] [--trace FILE] [--buy-skin]\n"
           "                   [--screenshot FILE --at-frame N|--at-z METRES] [--video FILE.mp4] [--fullscreen]\n"
           "                   [--window WxH] [--level NAME|INDEX] [--creative-recorder] [--progress]\n"
           "       tobble-rush --check-levels [--json] [--assets DIR] [--seed N] [--level NAME|INDEX [--map FILE.png]]\n"
           "                   [--players N] [--plot FILE.png]\n"
           "       tobble-rush --creatives SHOTS.json [--jobs N] [--assets DIR]\n"
           "       tobble-rush --help | --version\n";
}

// An option given twice keeps its last value, since each one simply overwrites its field. Checks
// that need two options belong after the loop, when all of them are known.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Captures the loop's index by reference: fetching a value advances it, so the loop does
        // not read the value again as an option. The next argument is taken whatever it looks
        // like, even with leading dashes. On false the reason is already set and the caller only
        // has to return.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = Shown(option) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--autoplay") {
            options.autoplay = true;
        } else if (option == "--buy-skin") {
            options.buySkin = true;
        } else if (option == "--check-levels") {
            options.checkLevels = true;
        } else if (option == "--json") {
            options.json = true;
        } else if (option == "--creative-recorder") {
            options.creativeRecorder = true;
        } else if (option == "--progress") {
            options.progress = true;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--help" || option == "-h") {
            // Only sets the flag, as --version does. Parsing goes on, so a bad option after it
            // still ends in an error, and the caller acts on the flag.
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--input" || option == "--record" || option == "--data-dir" || option == "--assets" ||
                   option == "--log" || option == "--trace" || option == "--screenshot" || option == "--video" ||
                   option == "--plot" || option == "--creatives" || option == "--map") {
            if (!value(text))
                return std::nullopt;
            // An empty name would quietly mean the default (or the current folder).
            if (text.empty()) {
                error = std::string(option) + (option == "--data-dir" || option == "--assets" ? " needs a folder" : " needs a file") +
                        ", got an empty name";
                return std::nullopt;
            }
            // The last branch catches whatever the others do not name. A file option added to the
            // condition above but not to this chain would be stored as the screenshot file.
            std::string& target = option == "--input"       ? options.inputFile
                                  : option == "--record"    ? options.recordFile
                                  : option == "--data-dir"  ? options.dataDir
                                  : option == "--assets"    ? options.assetsDir
                                  : option == "--log"       ? options.logFile
                                  : option == "--trace"     ? options.traceFile
                                  : option == "--video"     ? options.videoFile
                                  : option == "--plot"      ? options.plotFile
                                  : option == "--creatives" ? options.creativesFile
                                  : option == "--map"      ? options.mapFile
                                                           : options.screenshotFile;
            target = std::string(text);
        } else if (option == "--level") {
            if (!value(text))
                return std::nullopt;
            if (text.empty()) {
                error = "--level needs a level's name or index, got an empty name";
                return std::nullopt;
            }
            options.level = std::string(text);
        } else if (option == "--at-z") {
            if (!value(text))
                return std::nullopt;
            const std::optional<float> metres = ParseDecimal(text);
            // Both ends are allowed. Zero is a valid distance, which is why the field is an
            // optional: later checks ask whether it was given, not whether it is above zero.
            if (!metres || !(*metres >= 0.0f) || *metres > 100000.0f) {
                error = "--at-z needs a distance in metres from 0 to 100000, got \"" + Shown(text) + "\"";
                return std::nullopt;
            }
            options.screenshotZ = *metres;
        } else if (option == "--levels") {
            int levels = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, levels) || levels <= 0) {
                error = "--levels needs a positive number, got \"" + Shown(text) + "\"";
                return std::nullopt;
            }
            options.levels = levels;
        } else if (option == "--players" || option == "--population-player" || option == "--jobs") {
            int count = 0;
            if (!value(text))
                return std::nullopt;
            // --population-player picks one player by number, counting from 0; the other two are
            // amounts, where 0 would mean no work. So "--population-player 0" passes and "--jobs
            // 0" does not.
            const bool positive = option != "--population-player";
            if (!ParseNumber(text, count) || count < (positive ? 1 : 0)) {
                error = std::string(option) + " needs a " + (positive ? "positive" : "non-negative") +
                        " number, got \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            (option == "--players" ? options.players
             : option == "--jobs"  ? options.jobs
                                   : options.populationPlayer) = count;
        } else if (option == "--max-frames" || option == "--at-frame") {
            // Frame counts are 64 bits wide, matching both fields they may end up in. Frame 0 is
            // allowed for --at-frame and refused below for --max-frames.
            int64_t frames = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, frames) || frames < 0) {
                error = std::string(option) + " needs a non-negative number, got \"" + Shown(text) + "\"";
                return std::nullopt;
            }
            // A run always plays its first frame, so no frames at all cannot be kept to.
            if (option == "--max-frames" && frames == 0) {
                error = "--max-frames needs at least 1 frame, got 0";
                return std::nullopt;
            }
            (option == "--max-frames" ? options.maxFrames : options.screenshotFrame) = frames;
        } else if (option == "--seed") {
            // The unsigned type does the range check: ParseNumber fails on 4294967296 because it
            // overflows, and on "-1" because from_chars takes no minus sign for an unsigned
            // number.
            uint32_t seed = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, seed)) {
                error = "--seed needs a number from 0 to 4294967295, got \"" + Shown(text) + "\"";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (option == "--window") {
            int width = 0;
            int height = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseSize(text, width, height)) {
                error = "--window needs a size WxH such as 720x1280, got \"" + Shown(text) + "\"";
                return std::nullopt;
            }
            // Width and height are always set together, so the later checks test the width alone
            // and then read both.
            options.windowWidth = width;
            options.windowHeight = height;
        } else {
            error = "unknown option \"" + Shown(option) + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (options.screenshotFrame && options.screenshotZ) {
        error = "--at-frame and --at-z each choose the screenshot's frame; choose one";
        return std::nullopt;
    }
    // True when exactly one half of the pair is given. A file without a frame compares false with
    // true, and a frame without a file true with false: both are errors. With both or neither the
    // two sides are equal and the check passes.
    if (options.screenshotFile.empty() != !(options.screenshotFrame || options.screenshotZ)) {
        error = "--screenshot FILE goes with --at-frame N or --at-z METRES";
        return std::nullopt;
    }
    // Nobody would start the runner: the window would wait for ever.
    if (options.screenshotZ && !options.autoplay && options.inputFile.empty()) {
        error = "--at-z needs a runner: give --autoplay or --input FILE";
        return std::nullopt;
    }
    if (!options.videoFile.empty() && !options.screenshotFile.empty()) {
        error = "--video and --screenshot each make their own run; choose one";
        return std::nullopt;
    }
    // The comparison is case-sensitive, so a name ending in ".MP4" is refused.
    if (!options.videoFile.empty() && !options.videoFile.ends_with(".mp4")) {
        error = "--video makes an MP4 file; its name must end in .mp4, got \"" + Shown(options.videoFile) + "\"";
        return std::nullopt;
    }
    // Tested before the --creatives rules, so when both modes are asked for along with, say,
    // --input, the message speaks of --check-levels.
    if (options.checkLevels) {
        // The checker plays each level twice on its own scratch folders: a run's files and limits have no meaning.
        // One player of its population is given the folder it plays in.
        const std::pair<bool, const char*> unused[] = {
            {!options.inputFile.empty(), "--input"},       {!options.recordFile.empty(), "--record"},
            {!options.videoFile.empty(), "--video"},       {!options.screenshotFile.empty(), "--screenshot"},
            {!options.traceFile.empty(), "--trace"},       {!options.logFile.empty(), "--log"},
            {!options.dataDir.empty() && !options.populationPlayer, "--data-dir"},
            {options.levels.has_value(), "--levels"},
            {options.maxFrames.has_value(), "--max-frames"}, {options.windowWidth.has_value(), "--window"},
            {options.fullscreen, "--fullscreen"}};
        // Stops at the first row that was given, so one run names one unsuitable option even when
        // there are several.
        for (const auto& [given, name] : unused)
            if (given) {
                error = std::string(name) +
                        " does not go with --check-levels (it takes --json, --assets, --seed, --level, --map, --players and --plot)";
                return std::nullopt;
            }
    }
    // CreativesAlone sets the reason itself. It is called only when a shots file was named, since
    // its rules would refuse ordinary runs.
    if (!options.creativesFile.empty() && !CreativesAlone(options, error))
        return std::nullopt;
    if (options.jobs && options.creativesFile.empty()) {
        error = "--jobs goes with --creatives";
        return std::nullopt;
    }
    // The optionals are tested for being given, not for their value: player 0 of the population
    // counts as given here.
    if ((options.json || options.players || options.populationPlayer || !options.plotFile.empty()) &&
        !options.checkLevels) {
        error = "--json, --players and --plot go with --check-levels";
        return std::nullopt;
    }
    // Without --level there would be no single level to draw, and only the checker draws maps.
    if (!options.mapFile.empty() && (!options.checkLevels || options.level.empty())) {
        error = "--map FILE.png draws one level: it goes with --check-levels --level NAME";
        return std::nullopt;
    }
    if (!options.level.empty() && (options.players || options.populationPlayer)) {
        error = "--players plays every level; leave out --level";
        return std::nullopt;
    }
    // The plot shows the pass rates of the --players run, so it has no data without one.
    // --population-player alone does not satisfy this.
    if (!options.plotFile.empty() && !options.players) {
        error = "--plot needs --players N";
        return std::nullopt;
    }
    // The limit is per side and inclusive: 8192x8192 passes, 8193x100 does not. A run with a real
    // window is not limited here. Reading the height is valid because it is set along with the
    // width.
    if (options.headless && options.windowWidth &&
        (*options.windowWidth > HEADLESS_LARGEST_SIDE || *options.windowHeight > HEADLESS_LARGEST_SIDE)) {
        const std::string side = std::to_string(HEADLESS_LARGEST_SIDE);
        error = "--window " + std::to_string(*options.windowWidth) + "x" + std::to_string(*options.windowHeight) +
                " is larger than a headless run allows (" + side + "x" + side + " at most)";
        return std::nullopt;
    }
    // No option sets the quiet field, so it leaves here as false.
    return options;
}

} // namespace app
