#pragma once

#include "app/TrackSurvey.h"

#include <functional>
#include <optional>
#include <vector>

namespace app {

// The lateral path that ends a track with the most power: items taken, weaker enemies met, stronger enemies'
// sight and saws kept clear of. The track is cut into rows along z and lanes along x; a row-by-row search keeps,
// for every lane, the best power that can reach it. More power never hurts later on, so the best is exact.
class LanePlanner
{
public:
    static constexpr float ROW = 0.2f;
    static constexpr float LANE = 0.1f;
    // The spacing of the levels' lanes, world units.
    static constexpr float LANE_WIDTH = 1.6f;
    // The longest and widest track planned (shipped ones are a few hundred units long and a few wide); past
    // them the plan covers only this much.
    static constexpr float MAX_LENGTH = 10000.0f;
    static constexpr float MAX_WIDTH = 100.0f;
    // Sideways speed the plan asks of the steering, units per second; the steering manages well above it.
    static constexpr float LATERAL_SPEED = 4.0f;
    // Extra clearance around a saw and a stronger enemy's sight.
    static constexpr float SAW_MARGIN = 0.3f;
    static constexpr float SLIDING_SAW_MARGIN = 0.6f;
    static constexpr float ENEMY_MARGIN = 0.35f;
    // Seconds from meeting a weaker enemy to its power being added (the punch frame of the player's attack), with
    // room to spare.
    static constexpr float PUNCH_DELAY = 0.6f;

    struct Result
    {
        // Target x for each row, from the start row on.
        std::vector<float> path;
        bool reachesFinish = false;
        // Power when reaching each enemy's sight (in survey order) and at the finish, along the path.
        std::vector<float> powerAtEnemies;
        float finishPower = 0.0f;
        // Power (items, fights and cuts so far) at each row of the path, until the finish or a death.
        std::vector<float> powerAlong;
    };

    // Where a path must be at a given z, when anywhere: a player holding a lane of its own choosing.
    using Forced = std::function<std::optional<float>(float z)>;

    static Result Plan(const TrackSurvey& track, const Forced& forced = {});
    // The power the player keeps by never steering.
    static Result Straight(const TrackSurvey& track);
};

// The z of a plan's row.
float RowZ(const TrackSurvey& track, size_t row);

// The x a plan asks for at `z`.
float PlannedX(const LanePlanner::Result& plan, const TrackSurvey& track, float z);

// The least power at the finish that still wins the level.
float WeakestWinningPower(const TrackSurvey& track);

} // namespace app
