#pragma once

#include "app/LanePlanner.h"
#include "app/TrackSurvey.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace app {

// One imperfect player of the checker's population. The figures are fixed so that a designer cannot make a level
// look easy by asking for kinder players.
struct PlayerTraits
{
    static constexpr double FASTEST_REACTION = 0.15;
    static constexpr double SLOWEST_REACTION = 0.45;
    // Standard deviation of the steering's wobble, in lane widths.
    static constexpr float NOISE_LANES = 0.15f;
    static constexpr float WRONG_LANE_CHANCE = 0.15f;
    static constexpr double MEAN_TAPS = 5.0;
    static constexpr double TAPS_DEVIATION = 1.5;
    static constexpr double FEWEST_TAPS = 2.0;
    static constexpr double MOST_TAPS = 9.0;
    // The spacing of the levels' lanes, world units.
    static constexpr float LANE_WIDTH = LanePlanner::LANE_WIDTH;
    // How slowly the wobble wanders, seconds.
    static constexpr double NOISE_TIME = 0.5;

    double reactionSeconds = 0.0;
    // World units.
    float lateralNoise = 0.0f;
    float wrongLaneChance = 0.0f;
    double tapsPerSecond = 7.5;
    // Seeds the player's own slips and wobble in one level; never the game's random numbers.
    uint32_t seed = 0;
};

// Player `player` of the population drawn from `seed`, the same on every run.
PlayerTraits DrawPlayer(uint32_t seed, int player);
// The seed of that player's slips on the level at `levelIndex`.
uint32_t LevelSeed(uint32_t seed, int player, int levelIndex);

// The stretches of track, from and to z, where what lies ahead asks for a lane: items, saws and enemies close
// together make one choice.
std::vector<std::pair<float, float>> Choices(const TrackSurvey& track);

// The lane centres of the track.
std::vector<float> Lanes(const TrackSurvey& track);

// The careful path with this player's slips: at each choice, with the player's chance, a random other lane is
// held through the choice, and from there on the best path is taken again.
LanePlanner::Result PlanWithSlips(const TrackSurvey& track, const LanePlanner::Result& careful,
                                  const PlayerTraits& traits, std::mt19937& random);

} // namespace app
