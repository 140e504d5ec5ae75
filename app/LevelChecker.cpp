/*
 * Checks levels by playing them headless at a fixed 60 frames a second and turns what happened
 * into reports, table rows, JSON lines and pictures. CheckLevels is the entry point: for each
 * level CheckLevel plays it twice through Play, once with the bot steering and once without, and
 * fills a LevelReport whose Failures method holds the pass rules. When a number of players is
 * given, RunPopulation also starts this same program once per player; each child takes the
 * PlayAsPopulationPlayer branch and writes JSON rows, which the parent reads back and sums into
 * wins per level. Those wins become pass rates before the rows are printed. Intermediate files
 * live under one scratch folder named after the process, which CheckLevels removes at the end.
 */
#include "app/LevelChecker.h"

#include "app/Autoplay.h"
#include "app/FrameChecks.h"
#include "app/LanePlanner.h"
#include "app/LevelChoice.h"
#include "app/Program.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "game/flow/MainController.h"
#include "game/maker/MyPoliciesHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The environment handed to spawned programs, so that children inherit this process's own. POSIX
// leaves the declaration to the program.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {

// Seconds passed to each Frame call. The simulation advances by this step however long a frame
// really takes, and the contest functions below count in the same sixtieths.
constexpr double FRAME = 1.0 / 60.0;
// A level that has not ended after this long counts as unfinished.
constexpr int64_t MAX_FRAMES = 60 * 180;
constexpr const char* DEBIAN_PYTHON = "/usr/bin/python3";

// What one call of Play gives back. A non-empty `failure` means the session could not start or
// broke while running, and CheckLevel then treats the level as an asset error whatever `result`
// says.
struct Played
{
    // Stays so unless the run carries a definite win or loss.
    std::string result = "unfinished";
    // Empty when the session never started or has no bot.
    std::optional<Autoplay::LevelRun> run;
    std::string failure;
};

// One headless run of the level at `index` from a fresh data folder, with the list narrowed to it, so that
// another level's broken file cannot stop it. `bodyFaults`, when given, collects the bodies found in saws after
// every frame.
Played Play(const Options& base, int index, bool steering, const fs::path& dataDir,
            std::vector<std::string>* bodyFaults = nullptr)
{
    // A copy, so that the overrides below do not reach the caller's options, which serve for the
    // next run too.
    Options options = base;
    options.headless = true;
    options.autoplay = true;
    options.quiet = true;
    options.levels = 1;
    // 60 * 180 is 10800 frames, three minutes of game time.
    options.maxFrames = MAX_FRAMES;
    options.dataDir = dataDir.string();
    options.logFile = (dataDir / "log.txt").string();
    options.traceFile.clear();
    options.level = std::to_string(index);
    // Without a seed from the caller both runs of a level use 1, so a repeated check starts from
    // the same seed.
    if (!options.seed)
        options.seed = 1;
    Played played;
    fs::create_directories(dataDir);
    Session session(options);
    std::string error;
    // A failed start leaves `run` empty; the text goes back to CheckLevel, which splits it into
    // one asset error per line.
    if (!session.Start(error)) {
        played.failure = error;
        return played;
    }
    if (Autoplay* bot = session.Bot())
        bot->SetSteering(steering);
    Autoplay* bot = session.Bot();
    std::vector<std::string> found;
    while (session.Frame(FRAME)) {
        // Without a list to fill, the search for bodies is skipped and the loop just runs the
        // frames.
        if (!bodyFaults)
            continue;
        // The list is reused from frame to frame. Left unemptied, it could record the faults of
        // earlier frames again under this frame's number.
        found.clear();
        ObstacleFaults(found);
        for (const std::string& fault : found)
            bodyFaults->push_back("frame " + std::to_string(session.FramesRun()) + ": " + fault);
    }
    if (session.Failure())
        played.failure = *session.Failure();
    // Copied into the result by value, because the session is local and ends with this function.
    if (bot)
        played.run = bot->Run();
    // `won` is itself optional: a run that was never decided leaves "unfinished" in place, which
    // counts as neither a win nor a loss.
    if (played.run)
        if (const std::optional<bool> won = played.run->won)
            played.result = *won ? "won" : "lost";
    return played;
}

// Stream formatting keeps up to six significant digits and drops trailing zeros: 12.5 gives "12.5"
// and 3 gives "3", where std::to_string would give "3.000000".
std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Rounds to a whole percent, halves away from zero: 0.254 gives "25%" and -0.1 gives "-10%". A
// minus sign comes by itself, a plus sign does not; FormatRow adds that one.
std::string Percent(double share)
{
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

// The list of level files, or the reason it cannot be read.
std::optional<std::vector<std::string>> LevelFiles(std::ostream& out)
{
    std::string error;
    std::optional<std::vector<std::string>> files = ListedLevelFiles(error);
    if (!files)
        out << error << "\n";
    return files;
}

// Each error of a file on a line of its own.
void AddErrors(const std::string& text, std::vector<std::string>& errors)
{
    // Empty text adds nothing, so a run without a failure leaves the list empty, and CheckLevel
    // reads an empty list as a level that loaded.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            errors.push_back(line);
}

// The process id keeps two checkers running at the same time out of each other's files. Repeated
// calls within one process give the same folder.
fs::path Scratch()
{
    return fs::temp_directory_path() / ("tobble-check-levels-" + std::to_string(::getpid()));
}

// The cores this process may run on (a taskset narrows them).
unsigned Cores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. On Linux
    // this line is reached when the affinity call fails.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs a program to its end with its output and errors in files; its exit status, or -1.
int RunToEnd(std::vector<std::string> words, const fs::path& output, const fs::path& errors)
{
    // The pointers lead into `words`, which is taken by value to be writable and must stay
    // unchanged until the spawn. The array ends with a null pointer, as the call requires.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These files are opened in the child, so the parent's own streams stay as they are and
    // several threads can start programs at once. Files from an earlier run are cut to nothing.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    // Looks a bare name such as "python3" up on the path; a name with a slash is used as it
    // stands.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // Waits for this one child by its id, so threads running other children do not collect each
    // other's exit status.
    if (::waitpid(child, &status, 0) != child)
        return -1;
    // A child ended by a signal has no exit status and gives -1, the same as one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line quoted in failure messages: a Python traceback, for instance, ends with the error
// itself. A missing or empty file gives an empty string.
std::string LastLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            last = line;
    return last;
}

// Plays every level with the population, a process per player on every core; the winners of each level.
// `alongside` runs on this thread meanwhile (its share of the cores), which then plays players too.
std::optional<std::vector<int>> RunPopulation(const Options& options, size_t levels, const fs::path& scratch,
                                              std::ostream& out, const std::function<void()>& alongside)
{
    std::error_code error;
    // Linux keeps a link to the running executable here; the children are started from that path.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        // The bot's checks still run when no population can, so the caller has reports to print,
        // only without pass rates.
        alongside();
        out << "the population needs this program's own path: " << error.message() << "\n";
        return std::nullopt;
    }
    const int players = *options.players;
    std::vector<int> wins(levels, 0);
    std::vector<std::string> failures;
    std::mutex guard;
    std::atomic<int> next{0};
    // Each worker draws the next player number from the shared counter until none is left. The
    // atomic increment gives a number to one worker only, and a thread whose player ends early
    // simply takes another.
    auto work = [&] {
        for (int player = next++; player < players; player = next++) {
            const fs::path folder = scratch / ("player-" + std::to_string(player));
            fs::create_directories(folder);
            // Every child gets the same seed and its own player number; PlayAsPopulationPlayer
            // combines the two, so players differ from each other but a repeated check draws the
            // same ones.
            const int status = RunToEnd({self.string(), "--check-levels", "--population-player", std::to_string(player),
                                         "--assets", engine::Assets::Root().string(), "--seed",
                                         std::to_string(options.seed.value_or(1)), "--data-dir", folder.string()},
                                        folder / "rows.jsonl", folder / "errors.txt");
            // This player's wins are kept apart until the process has proved complete. Added
            // directly to `wins`, a player that broke off halfway would count for some levels and
            // not for others.
            std::vector<int> won(levels, 0);
            size_t rows = 0;
            std::ifstream in(folder / "rows.jsonl");
            for (std::string line; std::getline(in, line);) {
                // Parsing without exceptions returns a discarded value for a line that is not
                // JSON, so other text on the child's output is skipped rather than ending the
                // thread.
                const engine::Json row = engine::Json::parse(line, nullptr, false);
                if (row.is_discarded() || !row.contains("index"))
                    continue;
                const size_t index = row["index"].get<size_t>();
                if (index < levels && row.value("result", "") == "won")
                    won[index] = 1;
                ++rows;
            }
            // Held to the end of the loop body, since `failures`, `wins` and `error` are shared by
            // all workers. The long part, running the child and reading its rows, is done before
            // it.
            std::lock_guard<std::mutex> lock(guard);
            // Both conditions matter: a child may exit with 0 yet have written fewer rows than
            // there are levels.
            if (status != 0 || rows != levels) {
                failures.push_back("player " + std::to_string(player) + " ended with status " + std::to_string(status) +
                                   " after " + std::to_string(rows) + " of " + std::to_string(levels) + " levels: " +
                                   LastLine(folder / "errors.txt"));
                continue;
            }
            for (size_t i = 0; i < levels; ++i)
                wins[i] += won[i];
            fs::remove_all(folder, error);
        }
    };
    std::vector<std::thread> threads;
    // One thread fewer than the cores, because this thread works too, and no more threads than
    // players. With 8 cores, 100 players give 7 threads and 3 players give min(8, 4) - 1 = 3. With
    // one core none is started and this thread plays everybody after `alongside`.
    for (unsigned i = 0; i + 1 < std::min<unsigned>(Cores(), static_cast<unsigned>(players) + 1); ++i)
        threads.emplace_back(work);
    // Runs the caller's own sessions on this thread; the workers start separate processes and wait
    // for them.
    alongside();
    work();
    // After the joins `wins` and `failures` can be read without the lock, and the locals the
    // workers refer to may go away.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        out << "population: " << failure << "\n";
    // One broken player voids the whole result. The caller divides by the full number of players,
    // so wins from fewer of them would give rates that are too low.
    if (!failures.empty())
        return std::nullopt;
    return wins;
}

// Hands `data` to a drawing script, which writes `picture`; false, having said why, when it could not.
bool DrawWith(const char* script, const nlohmann::json& data, const fs::path& scratch, const std::string& picture,
              std::ostream& out)
{
    // The folder may not exist yet, and it takes the data file as well as the script's output and
    // errors.
    fs::create_directories(scratch);
    const fs::path file = scratch / (fs::path(script).stem().string() + ".json");
    // The unnamed stream closes at the end of this statement, so the data is fully written before
    // the script starts. A named stream could still hold part of it in its buffer.
    std::ofstream(file) << data.dump();
    // Debian's own interpreter first: that is where python3-matplotlib is installed, whatever else is on the path.
    const std::string python = fs::exists(DEBIAN_PYTHON) ? DEBIAN_PYTHON : "python3";
    // Gives -1 when the interpreter could not be started, otherwise the script's own exit status;
    // anything but 0 counts as not drawn.
    const int status = RunToEnd({python, script, file.string(), picture}, scratch / "draw-output.txt",
                                scratch / "draw-errors.txt");
    if (status == 0)
        return true;
    out << "the picture " << picture << " was not drawn (" << python << " " << script << " ended with " << status
        << "; scripts/setup installs python3-matplotlib): " << LastLine(scratch / "draw-errors.txt") << "\n";
    return false;
}

// The funnel and each level's powers as JSON for the plotting script, which draws them into `plot`.
bool Plot(const std::vector<LevelReport>& reports, int players, const fs::path& scratch, const std::string& plot,
          std::ostream& out)
{
    // A level without a boss gets null rather than 0, so the script can tell the two apart; the
    // json wrapper gives both branches of the choice one type. The pairs in `powerAlong` and
    // `enemies` become two-element arrays, z first.
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& report : reports)
        levels.push_back({{"index", report.index},
                          {"name", report.name},
                          {"finisher", report.finisher},
                          {"passRate", report.passRate.value_or(0.0)},
                          {"bossPower", report.bossPower ? nlohmann::json(*report.bossPower) : nullptr},
                          {"finishZ", report.finishZ},
                          {"powerAlong", report.powerAlong},
                          {"enemies", report.enemies}});
    return DrawWith(TOBBLE_PLOT_SCRIPT, nlohmann::json{{"players", players}, {"levels", levels}}, scratch, plot, out);
}

} // namespace

// Works the rules out afresh from the report's fields on each call, so the report must be filled
// first. The rules are tested independently where they can be, and one level may break several.
std::vector<std::string> LevelReport::Failures() const
{
    std::vector<std::string> failures;
    // With asset errors the result reads "asset error" and says nothing about the bot, so the load
    // failure is named instead of it.
    if (!assetErrors.empty())
        failures.push_back("asset errors");
    else if (result != "won")
        failures.push_back("the bot " + result);
    if (!bodyFaults.empty())
        failures.push_back(std::to_string(bodyFaults.size()) + " bodies in saws (first: " + bodyFaults.front() + ")");
    // `index` counts from 0, so the rule starts with the third level. Only "lost" satisfies it: a
    // straight run that is still undecided at the frame limit breaks the rule as a win does.
    // Levels with asset errors have no straight run to judge.
    if (assetErrors.empty() && index >= FIRST_STRAIGHT_LOSS && straightResult != "lost")
        failures.push_back("running straight " + straightResult);
    // Against a boss of 100, the margins 0.10 and 0.40 allow a planned finish power from 110 to
    // 140. The 1e-4 keeps float rounding from failing a level that sits exactly on a limit.
    if (bossMargin && (*bossMargin < LEAST_BOSS_MARGIN - 1e-4f || *bossMargin > MOST_BOSS_MARGIN + 1e-4f))
        failures.push_back("boss margin outside " + Percent(LEAST_BOSS_MARGIN) + "-" + Percent(MOST_BOSS_MARGIN));
    // The rate is 60 divided by a whole number of frames, so 4 to 6 taps a second means a tap
    // every 15 down to every 10 frames.
    if (tapsPerSecond > 0.0 &&
        (tapsPerSecond < FEWEST_CONTEST_TAPS - 1e-6 || tapsPerSecond > MOST_CONTEST_TAPS + 1e-6))
        failures.push_back("contest outside " + Number(static_cast<float>(FEWEST_CONTEST_TAPS)) + "-" +
                           Number(static_cast<float>(MOST_CONTEST_TAPS)) + " taps/s");
    return failures;
}

// Replays the bar frame by frame: tap when due, test for full, then drain. The drain stops at 0,
// so a bar that has run empty can still be filled by later taps. It gives up after 7200 frames,
// two minutes.
double ContestSeconds(const TrackSurvey::Contest& contest, double tapsPerSecond)
{
    const double interval = 60.0 / tapsPerSecond;
    double nextTap = interval;
    float value = contest.startValue;
    for (int frame = 1; frame <= 60 * 120; ++frame) {
        // The tap time is fractional and advances by the exact interval, so the average rate holds
        // although taps land on whole frames. At 4.5 taps a second the interval is 13.33 frames
        // and the first taps fall on frames 14 and 27.
        if (frame >= nextTap) {
            value += contest.tapValue;
            nextTap += interval;
        }
        if (value >= 1.0f)
            return frame / 60.0;
        value = std::max(value - contest.drainPerFrame, 0.0f);
    }
    return 0.0;
}

// Tries intervals from 600 frames, a tap every ten seconds, down to a tap every frame, and stops
// at the first that fills the bar. With a start of 0.5, a tap of 0.1 and a drain of 0.005 a frame,
// 20 frames between taps only holds the bar level, while 19 gains 0.005 each round and fills it:
// the answer is 60 / 19, about 3.16.
double ContestTapsPerSecond(const TrackSurvey::Contest& contest)
{
    // Taps every `interval` frames; the longest interval that still fills the bar gives the rate.
    for (int interval = 600; interval >= 1; --interval) {
        float value = contest.startValue;
        for (int frame = 1; frame <= 60 * 120; ++frame) {
            if (frame % interval == 0)
                value += contest.tapValue;
            // Tested before the drain, so a tap that just reaches 1 counts as full in its own
            // frame.
            if (value >= 1.0f)
                return 60.0 / interval;
            value -= contest.drainPerFrame;
            // An emptied bar ends the try for this interval, unlike in ContestSeconds, where the
            // bar rests at 0 and goes on.
            if (value <= 0.0f)
                break;
        }
    }
    return 0.0;
}

// Builds the row from the report alone; it is one line unless there are asset errors, which follow
// on indented lines of their own.
std::string FormatRow(const LevelReport& report)
{
    std::ostringstream row;
    const std::vector<std::string> failures = report.Failures();
    row << report.index << "  " << report.name << "  " << (failures.empty() ? "PASS" : "FAIL");
    // Opens the bracket before the first failure and closes it after the last, as in "FAIL (the
    // bot lost, running straight won)". Without failures nothing is added.
    for (size_t i = 0; i < failures.size(); ++i)
        row << (i ? ", " : " (") << failures[i] << (i + 1 == failures.size() ? ")" : "");
    // The row ends here for a level with asset errors, as the figures further on may never have
    // been filled.
    if (!report.assetErrors.empty()) {
        for (const std::string& error : report.assetErrors)
            row << "\n    asset error: " << error;
        return row.str();
    }
    row << "  " << report.finisher << "  bot " << report.result;
    // An enemy the bot met shows the bot's power against its own; one it kept clear of shows only its own.
    std::ostringstream fought;
    std::ostringstream dodged;
    for (size_t i = 0; i < report.enemies.size(); ++i) {
        const auto [z, power] = report.enemies[i];
        // `fought` may be shorter than the list of enemies; those past its end are listed as
        // dodged. A fought enemy reads "12 vs 8 at 40m", a dodged one "8 at 40m".
        const bool met = i < report.fought.size() && report.fought[i];
        std::ostringstream& list = met ? fought : dodged;
        // The write position is 0 while a list is still empty, so each of the two lists places its
        // own commas.
        list << (list.tellp() > 0 ? ", " : "");
        if (met && i < report.powerAtEnemies.size())
            list << Number(report.powerAtEnemies[i]) << " vs ";
        list << Number(power) << " at " << Number(std::round(z)) << "m";
    }
    row << "  fought [" << fought.str() << "]  dodged [" << dodged.str() << "]";
    row << "  finish " << (report.finishPower ? Number(*report.finishPower) : "-");
    row << "  best " << Number(report.bestPower) << "  weakest win "
        << (report.weakestWinningPower > 0.0f ? Number(report.weakestWinningPower) : ">0");
    row << "  taps/s " << (report.tapsPerSecond > 0.0 ? Number(static_cast<float>(report.tapsPerSecond)) : "-");
    if (report.contestSeconds > 0.0)
        row << " (" << Number(static_cast<float>(report.contestSeconds)) << "s at " << PlayerTraits::MEAN_TAPS << "/s)";
    // CheckLevel sets the margin only when there is a boss power, so reading `bossPower` here
    // without a test relies on that.
    if (report.bossMargin)
        row << "  boss " << Number(*report.bossPower) << " margin " << (*report.bossMargin >= 0.0f ? "+" : "")
            << Percent(*report.bossMargin);
    row << "  time " << Number(static_cast<float>(report.seconds)) << "s  straight " << report.straightResult;
    if (report.passRate)
        row << "  pass " << Percent(*report.passRate);
    return row.str();
}

// Dumped without indentation, so a report is one line and the output can be read line by line.
// Optional values that are absent become null.
std::string FormatJson(const LevelReport& report)
{
    nlohmann::json line = {{"index", report.index},
                           {"name", report.name},
                           {"file", report.file},
                           {"finisher", report.finisher},
                           {"result", report.result},
                           {"powerAtEnemies", report.powerAtEnemies},
                           {"fought", report.fought},
                           {"finishPower", report.finishPower ? nlohmann::json(*report.finishPower) : nullptr},
                           {"bestPower", report.bestPower},
                           {"weakestWinningPower", report.weakestWinningPower},
                           {"tapsPerSecond", report.tapsPerSecond},
                           {"seconds", report.seconds},
                           {"finishZ", report.finishZ},
                           {"straightResult", report.straightResult},
                           {"bossPower", report.bossPower ? nlohmann::json(*report.bossPower) : nullptr},
                           {"bossMargin", report.bossMargin ? nlohmann::json(*report.bossMargin) : nullptr},
                           {"contestSeconds", report.contestSeconds},
                           {"passRate", report.passRate ? nlohmann::json(*report.passRate) : nullptr},
                           {"assetErrors", report.assetErrors},
                           {"bodyFaults", report.bodyFaults},
                           {"passes", report.Passes()},
                           {"failures", report.Failures()}};
    return line.dump();
}

// The bot's run and the straight run of one level, and what they found.
LevelReport CheckLevel(const Options& options, int index, const std::string& file, const fs::path& scratch)
{
    LevelReport report;
    report.index = index;
    report.file = file;
    report.name = fs::path(file).stem().string();
    // Only this run collects body faults; the straight run below passes no list. Each run has a
    // folder of its own, so nothing saved by one reaches the other.
    Played bot = Play(options, index, true, scratch / (std::to_string(index) + "-bot"), &report.bodyFaults);
    AddErrors(bot.failure, report.assetErrors);
    // Any failure text overrides the bot's result, even if the level had been won by then.
    report.result = report.assetErrors.empty() ? bot.result : "asset error";
    if (bot.run) {
        const TrackSurvey& track = bot.run->track;
        report.finisher = track.finisherKind;
        report.powerAtEnemies = bot.run->powerAtEnemies;
        report.fought = bot.run->fought;
        report.track = track;
        // The power the bot really arrived with, while the line below takes what the plan
        // promised. The boss margin is worked out from the plan's figure, so it does not depend on
        // how well the bot steered.
        report.finishPower = bot.run->finishPower;
        report.bestPower = bot.run->plan.finishPower;
        report.weakestWinningPower = WeakestWinningPower(track);
        if (track.contest) {
            report.tapsPerSecond = ContestTapsPerSecond(*track.contest);
            report.contestSeconds = ContestSeconds(*track.contest, PlayerTraits::MEAN_TAPS);
        }
        report.seconds = bot.run->seconds;
        report.bossPower = track.bossPower;
        // A boss power of 0 leaves the margin empty instead of dividing by it, and Failures then
        // skips the boss rule.
        if (track.bossPower && *track.bossPower > 0.0f)
            report.bossMargin = report.bestPower / *track.bossPower - 1.0f;
        const std::vector<float>& along = bot.run->plan.powerAlong;
        // lround(1 / 0.2) is 5 rows, so rows 0, 5, 10 and so on are kept. Rounding matters because
        // truncation would turn a quotient just under 5 into 4.
        const size_t metre = static_cast<size_t>(std::lround(1.0f / LanePlanner::ROW));
        for (size_t row = 0; row < along.size(); row += metre)
            report.powerAlong.emplace_back(RowZ(track, row), along[row]);
        // Sampled in a loop of its own because the power list stops at the finish or a death and
        // may be shorter than the path.
        const std::vector<float>& path = bot.run->plan.path;
        for (size_t row = 0; row < path.size(); row += metre)
            report.pathAlong.emplace_back(RowZ(track, row), path[row]);
        // Kept in survey order, since `fought` and `powerAtEnemies` are matched to these enemies
        // by position.
        for (const TrackSurvey::Enemy& enemy : track.enemies)
            report.enemies.emplace_back(enemy.z, enemy.power);
        report.finishZ = track.finishZ;
    }
    // A level that failed to load is not played again; its straight result stays empty.
    if (report.assetErrors.empty())
        report.straightResult =
            Play(options, index, false, scratch / (std::to_string(index) + "-straight")).result;
    return report;
}

// One population player plays the whole list in one session, level after level; each level is loaded as soon as
// the outcome of the one before is known. A row a level.
int PlayAsPopulationPlayer(const Options& options, int player, std::ostream& out)
{
    const std::optional<std::vector<std::string>> files = LevelFiles(out);
    if (!files)
        return 1;
    const uint32_t seed = options.seed.value_or(1);
    const fs::path folder = options.dataDir.empty() ? Scratch() : fs::path(options.dataDir);
    Options run = options;
    run.headless = true;
    run.autoplay = true;
    run.quiet = true;
    // No limit on the number of levels, as this one session plays the whole list.
    run.levels.reset();
    // Three minutes for each level and one share to spare, so that the session's total does not
    // run out before the limit per level below. Forty levels give 41 * 10800 = 442800 frames.
    run.maxFrames = MAX_FRAMES * static_cast<int64_t>(files->size() + 1);
    run.dataDir = (folder / "data").string();
    run.logFile = (folder / "log.txt").string();
    run.traceFile.clear();
    run.seed = LevelSeed(seed, player, 0);
    fs::create_directories(run.dataDir);
    Session session(run);
    std::string error;
    if (!session.Start(error)) {
        // Errors go to the error stream because `out` carries the JSON rows; RunPopulation keeps
        // the two in separate files and quotes the last line of this one.
        std::cerr << "population player " << player << ": " << error << "\n";
        return 1;
    }
    Autoplay* bot = session.Bot();
    if (!bot)
        return 1;
    // A player on their fortieth level has long accepted the policies notice.
    Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
    Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::SetTermsOfServiceAccepted(true);
    // Drawn once, so the player keeps the same traits through the whole list; only the seed
    // changes from level to level.
    PlayerTraits traits = DrawPlayer(seed, player);
    std::optional<double> lastStart;
    for (size_t i = 0; i < files->size(); ++i) {
        const int index = static_cast<int>(i);
        traits.seed = LevelSeed(seed, player, index);
        bot->SetPlayer(traits);
        // Stored before LoadLevel, which takes no index itself. The first level gets no LoadLevel
        // call, as the session has just started.
        engine::Prefs::SetInt("CurrentLevelNumber", index);
        if (i > 0) {
            auto* main = engine::FindObjectOfType<Infrastructure::MainController>();
            if (!main) {
                std::cerr << "population player " << player << ": the game has no main controller\n";
                return 1;
            }
            main->LoadLevel();
        }
        // The outcome is known before the level's ending has played out; the run of the level before does not count.
        std::string result = "unfinished";
        nlohmann::json row{{"player", player}, {"index", index}};
        for (int64_t frame = 0; frame < MAX_FRAMES; ++frame) {
            // A session that ends early leaves the result "unfinished"; whether it broke is looked
            // at after the loop.
            if (!session.Frame(FRAME))
                break;
            const std::optional<Autoplay::LevelRun>& played = bot->Run();
            // The start time tells runs apart. After LoadLevel the bot may still hold the previous
            // level's decided run, which would otherwise be taken as this level's outcome.
            // `lastStart` is empty at first and so matches no run.
            if (!played || played->startTime == lastStart)
                continue;
            if (const std::optional<bool> won = played->Decided()) {
                result = *won ? "won" : "lost";
                lastStart = played->startTime;
                // Where a loss came from, for the designer: on the track (the enemies reached) or at the finale.
                row["died"] = played->playerDied;
                row["enemiesReached"] = played->powerAtEnemies.size();
                if (played->finishPower)
                    row["finishPower"] = *played->finishPower;
                break;
            }
        }
        // Ending with 1 makes the parent discard this player's rows, including those already
        // written for earlier levels.
        if (session.Failure()) {
            std::cerr << "population player " << player << ": " << *session.Failure() << "\n";
            return 1;
        }
        row["result"] = result;
        row["taps"] = traits.tapsPerSecond;
        out << row.dump() << "\n" << std::flush;
    }
    return 0;
}

// A level whose run left no survey gets just this summary; the parts of the track are added when
// `track` is set.
nlohmann::json MapJson(const LevelReport& report)
{
    nlohmann::json map = {{"index", report.index},
                          {"name", report.name},
                          {"finisher", report.finisher},
                          {"result", report.result},
                          {"passes", report.Passes()},
                          {"failures", report.Failures()},
                          {"finishZ", report.finishZ},
                          {"bossPower", report.bossPower ? nlohmann::json(*report.bossPower) : nullptr},
                          {"powerAlong", report.powerAlong},
                          {"path", report.pathAlong}};
    if (!report.track)
        return map;
    const TrackSurvey& track = *report.track;
    map["borders"] = {track.borders.x, track.borders.y};
    map["startPower"] = track.startPower;
    nlohmann::json items = nlohmann::json::array();
    for (const TrackSurvey::Item& item : track.items)
        items.push_back({{"x", item.x}, {"z", item.z}, {"power", item.power}, {"coins", item.coins}});
    nlohmann::json saws = nlohmann::json::array();
    for (const TrackSurvey::Saw& saw : track.saws)
        saws.push_back({{"x", saw.x}, {"z", saw.z}, {"cut", saw.cut}, {"halfWidth", saw.halfWidth},
                        {"moving", saw.movable}, {"left", saw.left}, {"right", saw.right}});
    nlohmann::json enemies = nlohmann::json::array();
    // Goes by index because the bot's figures are separate lists matched by position. They may be
    // shorter than the enemies: one past their end is marked not fought and has a null power.
    for (size_t i = 0; i < track.enemies.size(); ++i) {
        const TrackSurvey::Enemy& enemy = track.enemies[i];
        enemies.push_back({{"x", enemy.x}, {"z", enemy.z}, {"power", enemy.power},
                           {"sight", {enemy.minX, enemy.maxX, enemy.minZ, enemy.maxZ}},
                           {"fought", i < report.fought.size() && report.fought[i]},
                           {"botPower", i < report.powerAtEnemies.size() ? nlohmann::json(report.powerAtEnemies[i])
                                                                         : nullptr}});
    }
    map["items"] = items;
    map["saws"] = saws;
    map["enemies"] = enemies;
    return map;
}

int CheckLevels(const Options& options, std::ostream& out)
{
    // The branch taken by the children that RunPopulation starts with --population-player. It
    // comes first, so a child never starts a population of its own.
    if (options.populationPlayer)
        return PlayAsPopulationPlayer(options, *options.populationPlayer, out);
    const std::optional<std::vector<std::string>> list = LevelFiles(out);
    if (!list)
        return 1;
    const std::vector<std::string>& files = *list;
    std::optional<ChosenLevel> chosen;
    if (!options.level.empty()) {
        std::string error;
        // The level is resolved once, before anything is played, so a name that cannot be matched
        // ends the check with its reason.
        chosen = ChooseLevel(options.level, error);
        if (!chosen) {
            out << error << "\n";
            return 1;
        }
    }
    const fs::path scratch = Scratch();
    // An empty list fails the check: with nothing played there is nothing to pass.
    bool allPass = !files.empty();
    std::vector<LevelReport> reports;
    // Called directly when there is no population, otherwise handed to RunPopulation to run beside
    // the players.
    const auto checkEach = [&] {
        for (size_t i = 0; i < files.size(); ++i) {
            if (chosen && static_cast<int>(i) != chosen->index)
                continue;
            LevelReport report = CheckLevel(options, static_cast<int>(i), files[i], scratch);
            allPass = allPass && report.Passes();
            // Without a population each row is printed as soon as its level is done, so a long
            // check shows its progress.
            if (!options.players)
                out << (options.json ? FormatJson(report) : FormatRow(report)) << "\n" << std::flush;
            reports.push_back(std::move(report));
        }
    };
    if (!options.players) {
        checkEach();
        // Draws the first report, which is the chosen level when one was named. A picture that was
        // asked for but not drawn fails the check.
        if (!options.mapFile.empty() && !reports.empty() &&
            !DrawWith(TOBBLE_MAP_SCRIPT, MapJson(reports.front()), scratch, options.mapFile, out))
            allPass = false;
        // The form with an error code does not throw, so a folder that cannot be removed leaves
        // the exit status as it is.
        std::error_code error;
        fs::remove_all(scratch, error);
        return allPass ? 0 : 1;
    }
    // The rows wait for the pass rates, so each level is one row.
    const std::optional<std::vector<int>> wins = RunPopulation(options, files.size(), scratch, out, checkEach);
    // An empty `wins` means the population could not finish: the rows are still printed, without
    // pass rates, and the status is 1.
    int status = allPass && wins ? 0 : 1;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (wins)
            reports[i].passRate = static_cast<double>((*wins)[i]) / *options.players;
        out << (options.json ? FormatJson(reports[i]) : FormatRow(reports[i])) << "\n";
    }
    // The plot shows pass rates, so it is drawn only when the population has finished; a failed
    // drawing turns the status to 1.
    if (wins && !options.plotFile.empty() && !Plot(reports, *options.players, scratch, options.plotFile, out))
        status = 1;
    std::error_code error;
    fs::remove_all(scratch, error);
    return status;
}

} // namespace app
