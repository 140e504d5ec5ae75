#pragma once

#include "app/Options.h"
#include "app/TrackSurvey.h"

#include <optional>
#include <ostream>
#include <string>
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
    std::optional<float> finishPower;
    float bestPower = 0.0f;
    float weakestWinningPower = 0.0f;
    // 0 when the level holds no tapping contest.
    double tapsPerSecond = 0.0;
    double seconds = 0.0;
    // What running straight ahead without steering gave.
    std::string straightResult;
    std::vector<std::string> assetErrors;

    // A shipped level must load, be won by the bot and be lost by running straight ahead.
    bool Passes() const { return assetErrors.empty() && result == "won" && straightResult == "lost"; }
};

// The slowest steady tapping, in taps a second at 60 frames a second, that still fills the bar.
double ContestTapsPerSecond(const TrackSurvey::Contest& contest);

std::string FormatRow(const LevelReport& report);
std::string FormatJson(const LevelReport& report);

// Loads every level of the templates list, plays each with the bot and straight ahead, headless, and prints one
// row a level (JSON lines with `options.json`). Returns the exit status: 1 when any level fails.
int CheckLevels(const Options& options, std::ostream& out);

} // namespace app
