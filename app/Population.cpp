/*
 * Models imperfect players of a level. DrawPlayer gives each player its traits, LevelSeed a random
 * seed for each level, and PlanWithSlips takes the careful plan and bends it into the wrong lane
 * at some of the spans that Choices finds. All randomness comes from the given seeds or generator,
 * so equal inputs repeat the same draws.
 */
#include "app/Population.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Objects closer than this along the track belong to one choice.
constexpr float CHOICE_GAP = 1.0f;
// Time to settle into a lane after crossing the track, on top of the crossing itself.
constexpr float SETTLE_SECONDS = 0.25f;

} // namespace

PlayerTraits DrawPlayer(uint32_t seed, int player)
{
    // Seeding from the player's number makes the traits independent of how many other players are
    // drawn, and in which order.
    std::seed_seq sequence{seed, static_cast<uint32_t>(player), 0x9e3779b9u};
    std::mt19937 random(sequence);
    PlayerTraits traits;
    traits.reactionSeconds =
        std::uniform_real_distribution<double>(PlayerTraits::FASTEST_REACTION, PlayerTraits::SLOWEST_REACTION)(random);
    traits.lateralNoise = PlayerTraits::NOISE_LANES * PlayerTraits::LANE_WIDTH;
    traits.wrongLaneChance = PlayerTraits::WRONG_LANE_CHANCE;
    traits.tapsPerSecond =
        std::clamp(std::normal_distribution<double>(PlayerTraits::MEAN_TAPS, PlayerTraits::TAPS_DEVIATION)(random),
                   PlayerTraits::FEWEST_TAPS, PlayerTraits::MOST_TAPS);
    return traits;
}

uint32_t LevelSeed(uint32_t seed, int player, int levelIndex)
{
    // The level's index and the closing 1 keep this sequence apart from the one in DrawPlayer.
    std::seed_seq sequence{seed, static_cast<uint32_t>(player), static_cast<uint32_t>(levelIndex), 1u};
    uint32_t value = 0;
    sequence.generate(&value, &value + 1);
    return value;
}

std::vector<std::pair<float, float>> Choices(const TrackSurvey& track)
{
    std::vector<std::pair<float, float>> spans;
    for (const TrackSurvey::Item& item : track.items)
        if (item.power != 0.0f)
            spans.emplace_back(item.z - item.radius, item.z + item.radius);
    for (const TrackSurvey::Saw& saw : track.saws)
        spans.emplace_back(saw.z - saw.halfDepth, saw.z + saw.halfDepth);
    // The max keeps the span from ending before it starts, which the merging below relies on.
    for (const TrackSurvey::Enemy& enemy : track.enemies)
        spans.emplace_back(enemy.minZ, std::max(enemy.z, enemy.minZ));
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> choices;
    for (const auto& span : spans) {
        if (span.second < track.startZ || span.first > track.finishZ)
            continue;
        // Spans are sorted by start, so only the last choice can touch the next one. After 10 to
        // 11, a span from 11.8 to 13 joins it as 10 to 13, while one from 12.5 starts a new
        // choice.
        if (!choices.empty() && span.first <= choices.back().second + CHOICE_GAP)
            choices.back().second = std::max(choices.back().second, span.second);
        else
            choices.push_back(span);
    }
    return choices;
}

std::vector<float> Lanes(const TrackSurvey& track)
{
    std::vector<float> lanes;
    const int reach = static_cast<int>(std::ceil(std::max(std::abs(track.borders.x), std::abs(track.borders.y)) /
                                                 PlayerTraits::LANE_WIDTH));
    for (int k = -reach; k <= reach; ++k) {
        const float x = static_cast<float>(k) * PlayerTraits::LANE_WIDTH;
        // The small tolerance keeps a lane that lies exactly on a border despite rounding.
        if (x >= track.borders.x - 1e-4f && x <= track.borders.y + 1e-4f)
            lanes.push_back(x);
    }
    return lanes;
}

LanePlanner::Result PlanWithSlips(const TrackSurvey& track, const LanePlanner::Result& careful,
                                  const PlayerTraits& traits, std::mt19937& random)
{
    LanePlanner::Result path = careful;
    const std::vector<float> lanes = Lanes(track);
    // With a single lane there is no wrong one to take, and the draw from size minus 2 below would
    // wrap around.
    if (lanes.size() < 2 || careful.path.empty())
        return path;
    // A slip starts where the player could still have crossed the whole track in time: before that it runs as
    // carefully as ever, so the slip does not reach back into earlier choices.
    const float approach =
        ((track.borders.y - track.borders.x) / LanePlanner::LATERAL_SPEED + SETTLE_SECONDS) * track.speed;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    for (const std::pair<float, float>& choice : Choices(track)) {
        const float from = choice.first;
        const float to = choice.second;
        if (chance(random) >= traits.wrongLaneChance)
            continue;
        const float planned = PlannedX(path, track, from);
        size_t nearest = 0;
        for (size_t i = 1; i < lanes.size(); ++i)
            if (std::abs(lanes[i] - planned) < std::abs(lanes[nearest] - planned))
                nearest = i;
        // Draws evenly among the lanes other than the nearest by skipping it: with 5 lanes and
        // nearest 2, the draws 0, 1, 2, 3 become lanes 0, 1, 3, 4.
        size_t other = std::uniform_int_distribution<size_t>(0, lanes.size() - 2)(random);
        if (other >= nearest)
            ++other;
        const float x = lanes[other];
        const float holdFrom = from - track.playerRadius;
        const LanePlanner::Result before = path;
        // With holdFrom 50, approach 12 and the choice ending at 53, the path keeps to the
        // previous plan before 38, is free to cross until 50, holds the wrong lane to 53 and is
        // free again after it. Earlier slips survive because they are part of the previous plan.
        path = LanePlanner::Plan(track, [&](float z) -> std::optional<float> {
            if (z < holdFrom - approach)
                return PlannedX(before, track, z);
            if (z >= holdFrom && z <= to)
                return x;
            return std::nullopt;
        });
        // The slip has ended the run, so later choices are not reached.
        if (!path.reachesFinish)
            break;
    }
    return path;
}

} // namespace app
