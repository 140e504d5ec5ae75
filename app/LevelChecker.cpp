/*
 * Checks the levels of the level list by playing them in headless sessions, first with the bot
 * steering and then, if nothing failed, without steering. CheckLevels goes through the list in
 * order; for each run Play builds a Session on its own data folder, steps it until it ends and
 * hands back a Played. CheckLevels turns these into a LevelReport and prints it through FormatRow
 * or FormatJson. Sessions must follow one another, since each opens and closes the same
 * process-wide prefs, log and trace.
 */
#include "app/LevelChecker.h"

#include "app/Autoplay.h"
#include "app/LanePlanner.h"
#include "app/Program.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr double FRAME = 1.0 / 60.0;
// A level that has not ended after this long counts as unfinished.
constexpr int64_t MAX_FRAMES = 60 * 180;
// The position of an entry in the "levels" array of this file is the level index that Play writes
// to the prefs.
constexpr const char* LEVEL_LIST = "config/LevelTemplatesContainer.json";

// What one run leaves behind once its Session is gone. `failure` stays empty unless the session
// could not start or recorded a failure while running.
struct Played
{
    std::string result = "unfinished";
    std::optional<Autoplay::LevelRun> run;
    std::string failure;
};

// One headless run of the level at `index` from a fresh data folder.
Played Play(const Options& base, int index, bool steering, const fs::path& dataDir,
            std::vector<std::string>* assetErrors, const std::string& file)
{
    Options options = base;
    options.headless = true;
    options.autoplay = true;
    options.quiet = true;
    options.levels = 1;
    options.maxFrames = MAX_FRAMES;
    options.dataDir = dataDir.string();
    options.logFile = (dataDir / "log.txt").string();
    options.traceFile.clear();
    // A fixed default seed makes repeated checks draw the same random numbers; --seed overrides
    // it.
    if (!options.seed)
        options.seed = 1;
    Played played;
    fs::create_directories(dataDir);
    Session session(options);
    std::string error;
    if (!session.Start(error)) {
        played.failure = error;
        return played;
    }
    if (Autoplay* bot = session.Bot())
        bot->SetSteering(steering);
    // Only the bot run passes a list here. The template is loaded on its own, after Start has
    // registered the types, so that a broken level is reported with the loader's reason instead of
    // being played.
    if (assetErrors) {
        try {
            engine::PrefabLoader::LoadTemplate(file);
        } catch (const std::exception& failure) {
            assetErrors->push_back(failure.what());
            return played;
        }
    }
    // Must come after Start, which opens the prefs of this run's folder, and before the first
    // frame.
    engine::Prefs::SetInt("CurrentLevelNumber", index);
    while (session.Frame(FRAME)) {
    }
    if (session.Failure())
        played.failure = *session.Failure();
    if (Autoplay* bot = session.Bot())
        played.run = bot->Run();
    // A run that hit the frame limit before the level ended has no value in `won` and keeps
    // "unfinished".
    if (played.run && played.run->won)
        played.result = *played.run->won ? "won" : "lost";
    return played;
}

// Stream formatting keeps six significant digits and drops trailing zeros: 3.0f gives "3", where
// std::to_string would give "3.000000".
std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

// Simulates the bar for up to 7200 frames per interval, from one tap in 600 frames (0.1 a second)
// to one a frame (60 a second). With start 0.5, tap 0.1 and drain 0.005, an interval of 20 only
// breaks even, while 19 gains 0.005 a cycle and fills the bar, so the result is 60 / 19, about
// 3.16.
double ContestTapsPerSecond(const TrackSurvey::Contest& contest)
{
    // Taps every `interval` frames; the longest interval that still fills the bar gives the rate.
    for (int interval = 600; interval >= 1; --interval) {
        float value = contest.startValue;
        for (int frame = 1; frame <= 60 * 120; ++frame) {
            if (frame % interval == 0)
                value += contest.tapValue;
            // Tested between the tap and the drain, so a tap that just reaches 1 wins before that
            // frame's drain can pull it back.
            if (value >= 1.0f)
                return 60.0 / interval;
            value -= contest.drainPerFrame;
            if (value <= 0.0f)
                break;
        }
    }
    // Even a tap on every frame does not fill the bar; FormatRow shows this 0 as "-".
    return 0.0;
}

std::string FormatRow(const LevelReport& report)
{
    std::ostringstream row;
    row << report.index << "  " << report.name << "  " << report.finisher << "  " << report.result;
    row << "  enemies [";
    for (size_t i = 0; i < report.powerAtEnemies.size(); ++i)
        row << (i ? " " : "") << Number(report.powerAtEnemies[i]);
    row << "]  finish " << (report.finishPower ? Number(*report.finishPower) : "-");
    row << "  best " << Number(report.bestPower) << "  weakest win "
        << (report.weakestWinningPower > 0.0f ? Number(report.weakestWinningPower) : ">0");
    row << "  taps/s " << (report.tapsPerSecond > 0.0 ? Number(static_cast<float>(report.tapsPerSecond)) : "-");
    row << "  time " << Number(static_cast<float>(report.seconds)) << "s  straight " << report.straightResult;
    for (const std::string& error : report.assetErrors)
        row << "\n    asset error: " << error;
    return row.str();
}

std::string FormatJson(const LevelReport& report)
{
    // An absent finish power becomes null. The library sorts object keys, so they come out
    // alphabetically, and dump() without an indent keeps the report on one line.
    nlohmann::json line = {{"index", report.index},
                           {"name", report.name},
                           {"file", report.file},
                           {"finisher", report.finisher},
                           {"result", report.result},
                           {"powerAtEnemies", report.powerAtEnemies},
                           {"finishPower", report.finishPower ? nlohmann::json(*report.finishPower) : nullptr},
                           {"bestPower", report.bestPower},
                           {"weakestWinningPower", report.weakestWinningPower},
                           {"tapsPerSecond", report.tapsPerSecond},
                           {"seconds", report.seconds},
                           {"straightResult", report.straightResult},
                           {"assetErrors", report.assetErrors},
                           {"passes", report.Passes()}};
    return line.dump();
}

int CheckLevels(const Options& options, std::ostream& out)
{
    std::vector<std::string> files;
    try {
        const engine::Json list = engine::Assets::ReadJson(LEVEL_LIST);
        for (const engine::Json& entry : list.at("levels"))
            files.push_back(entry.at("asset").get<std::string>());
    } catch (const std::exception& failure) {
        out << "cannot read the level list " << LEVEL_LIST << ": " << failure.what() << "\n";
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("tobble-check-levels-" + std::to_string(::getpid()));
    // An empty list counts as a failure, otherwise a check of no levels would return 0.
    bool allPass = !files.empty();
    for (size_t i = 0; i < files.size(); ++i) {
        LevelReport report;
        report.index = static_cast<int>(i);
        report.file = files[i];
        report.name = fs::path(files[i]).stem().string();
        const int index = static_cast<int>(i);
        Played bot = Play(options, index, true, scratch / (std::to_string(i) + "-bot"), &report.assetErrors, files[i]);
        if (!bot.failure.empty())
            report.assetErrors.push_back(bot.failure);
        // Any entry in assetErrors, including a failure in mid-run, overrides what the bot
        // achieved.
        report.result = report.assetErrors.empty() ? bot.result : "asset error";
        if (bot.run) {
            report.finisher = bot.run->track.finisherKind;
            report.powerAtEnemies = bot.run->powerAtEnemies;
            report.finishPower = bot.run->finishPower;
            report.bestPower = bot.run->plan.finishPower;
            report.weakestWinningPower = WeakestWinningPower(bot.run->track);
            if (bot.run->track.contest)
                report.tapsPerSecond = ContestTapsPerSecond(*bot.run->track.contest);
            report.seconds = bot.run->seconds;
        }
        // After an error the second run is skipped and straightResult stays empty, which Passes()
        // rejects as well.
        if (report.assetErrors.empty())
            report.straightResult =
                Play(options, index, false, scratch / (std::to_string(i) + "-straight"), nullptr, files[i]).result;
        allPass = allPass && report.Passes();
        out << (options.json ? FormatJson(report) : FormatRow(report)) << "\n" << std::flush;
    }
    std::error_code error;
    // The error_code overload keeps a failed clean-up from throwing or changing the exit status.
    fs::remove_all(scratch, error);
    return allPass ? 0 : 1;
}

} // namespace app
