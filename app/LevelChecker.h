#pragma once

#include "app/Options.h"
#include "app/TrackSurvey.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace app {

// One shipped level as the checker found it.
struct LevelReport
{
    int index = 0;
    std::string name;
    std::string file;
    std::string finisher;
    // "won", "lost", "unfinished" or "asset error".
    std::string result;
    std::vector<float> powerAtEnemies;
    // For each enemy (in `enemies`' order): whether the bot fought it rather than kept clear of it.
    std::vector<bool> fought;
    std::optional<float> finishPower;
    float bestPower = 0.0f;
    float weakestWinningPower = 0.0f;
    // 0 when the level holds no tapping contest.
    double tapsPerSecond = 0.0;
    double seconds = 0.0;
    // What running straight ahead without steering gave.
    std::string straightResult;
    std::vector<std::string> assetErrors;
    // Each frame of the bot's run where an enemy stood in a saw or a ragdoll came to rest in one.
    std::vector<std::string> bodyFaults;
    // The boss waiting at the finish, and how much stronger the careful path arrives: 0.25 is 25% stronger.
    std::optional<float> bossPower;
    std::optional<float> bossMargin;
    // Seconds a contest lasts tapped at the population's mean rate; 0 when it is not filled at that rate.
    double contestSeconds = 0.0;
    // Along the careful path: its power every metre (z, power), and each enemy (z, power); where the finish is.
    std::vector<std::pair<float, float>> powerAlong;
    std::vector<std::pair<float, float>> enemies;
    float finishZ = 0.0f;
    // What the bot saw and the x its plan asked for every metre (z, x), for the level's map.
    std::optional<TrackSurvey> track;
    std::vector<std::pair<float, float>> pathAlong;
    // The share of the population that won it, once the population has played.
    std::optional<double> passRate;

    // A shipped level must load and be won by the bot; from the third on, running straight ahead must lose it; a
    // boss is beaten by the careful path, but not by much; a contest asks for a real but human effort; no body
    // stands or comes to rest in a saw.
    bool Passes() const { return Failures().empty(); }
    // The rules the level breaks, in words.
    std::vector<std::string> Failures() const;
    // The first levels teach: a player who hardly steers may still finish them.
    static constexpr int FIRST_STRAIGHT_LOSS = 2;
    static constexpr float LEAST_BOSS_MARGIN = 0.10f;
    static constexpr float MOST_BOSS_MARGIN = 0.40f;
    static constexpr double FEWEST_CONTEST_TAPS = 4.0;
    static constexpr double MOST_CONTEST_TAPS = 6.0;
};

// The slowest steady tapping, in taps a second at 60 frames a second, that still fills the bar.
double ContestTapsPerSecond(const TrackSurvey::Contest& contest);
// Seconds to fill the bar tapping steadily at `tapsPerSecond`; 0 when it never fills.
double ContestSeconds(const TrackSurvey::Contest& contest, double tapsPerSecond);

std::string FormatRow(const LevelReport& report);
std::string FormatJson(const LevelReport& report);
// The level seen from above for the map script: lanes, items, saws, enemies fought and dodged, the finish, the
// bot's path and its power along the track.
nlohmann::json MapJson(const LevelReport& report);

// Loads every level of the templates list (or only `options.level`), plays each with the bot and straight ahead, headless, and prints one
// row a level (JSON lines with `options.json`). With `options.players` it then plays every level with that many
// imperfect players, one process each on every core, and prints each level's pass rate (and plots them with
// `options.plotFile`); `options.mapFile` draws the one level's map. Returns the exit status: 1 when any level fails or the population could not play.
int CheckLevels(const Options& options, std::ostream& out);

// One imperfect player of the population plays every level, each from a fresh data folder, and prints a JSON line
// a level: {"player", "index", "result"}.
int PlayAsPopulationPlayer(const Options& options, int player, std::ostream& out);

} // namespace app
