#include "app/LanePlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Marks a lane that no path has reached; being negative, it fails Alive() just as a dead run does.
constexpr float NONE = -std::numeric_limits<float>::infinity();
constexpr size_t NO_SAW = std::numeric_limits<size_t>::max();

// A row or lane number from a position that may lie far off the track (or be not a number): casting such a float
// straight to int is undefined.
int Index(double value)
{
    return std::isnan(value) ? -1 : static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// A span from 0 to `most`: negative or not a number is 0.
float Bounded(float value, float most)
{
    return value > 0.0f ? std::min(value, most) : 0.0f;
}

// The rows and lanes of one track, with each object placed on the rows where it acts.
class Grid
{
public:
    explicit Grid(const TrackSurvey& track) : _track(track)
    {
        // Every number of the level is bounded, but positions add up through parents and scales: the grid is
        // bounded itself, so a far finish or wide borders make a poor plan rather than an endless allocation.
        const float length = Bounded(track.finishZ - track.startZ, LanePlanner::MAX_LENGTH);
        _rows = static_cast<int>(std::ceil(length / LanePlanner::ROW)) + 1;
        const float width = Bounded(track.borders.y - track.borders.x, LanePlanner::MAX_WIDTH);
        _lanes = static_cast<int>(std::floor(width / LanePlanner::LANE + 1e-4f)) + 1;
        _lanes = std::max(_lanes, 1);
        const float rowSeconds = LanePlanner::ROW / std::max(track.speed, 0.1f);
        _shift = std::max(1, static_cast<int>(LanePlanner::LATERAL_SPEED * rowSeconds / LanePlanner::LANE));
        _punchRows = std::max(1, static_cast<int>(std::ceil(LanePlanner::PUNCH_DELAY / rowSeconds)));
        _items.resize(static_cast<size_t>(_rows));
        _saws.resize(static_cast<size_t>(_rows));
        _sawX.resize(static_cast<size_t>(_rows));
        _fronts.resize(static_cast<size_t>(_rows));
        _spans.resize(static_cast<size_t>(_rows));
        for (size_t i = 0; i < track.items.size(); ++i)
            if (std::optional<int> row = RowOf(track.items[i].z))
                _items[static_cast<size_t>(*row)].push_back(i);
        for (size_t i = 0; i < track.saws.size(); ++i)
            PlaceSaw(i);
        for (size_t i = 0; i < track.enemies.size(); ++i)
            PlaceEnemy(i);
    }

    int Rows() const { return _rows; }
    int Lanes() const { return _lanes; }
    int Shift() const { return _shift; }
    float LaneX(int lane) const { return _track.borders.x + static_cast<float>(lane) * LanePlanner::LANE; }
    int LaneOf(float x) const
    {
        const int lane = Index(std::round((x - _track.borders.x) / LanePlanner::LANE));
        return std::clamp(lane, 0, _lanes - 1);
    }

    // How far a lane of the grid lies from the nearest lane centre of the track, in grid lanes.
    int OffCentre(int lane) const
    {
        const float x = LaneX(lane);
        const float centre = std::round(x / LanePlanner::LANE_WIDTH) * LanePlanner::LANE_WIDTH;
        return Index(std::round(std::abs(x - centre) / LanePlanner::LANE));
    }

    bool Inside(const TrackSurvey::Enemy& enemy, float x) const
    {
        return x >= enemy.minX - _track.playerRadius && x <= enemy.maxX + _track.playerRadius;
    }
    bool Clear(const TrackSurvey::Enemy& enemy, float x) const
    {
        // Between Inside and Clear lies a grazing strip. With a sight from 1 to 2, a radius of 0.5
        // and a margin of 0.2, Inside covers 0.5 to 2.5 and Clear starts below 0.3 or above 2.7;
        // Apply treats the strip as deadly beside a stronger enemy.
        const float reach = _track.playerRadius + LanePlanner::ENEMY_MARGIN;
        return x < enemy.minX - reach || x > enemy.maxX + reach;
    }

    // A move from `fromX` to `toX` into `row` may not cross into or out of an enemy's sight while the player is
    // alongside it: inside means met, outside means passed by.
    bool MayMove(int row, float fromX, float toX) const
    {
        // Only the rows behind an enemy's front are checked, so the front row is the last place
        // where a path can still choose its side.
        for (size_t e : _spans[static_cast<size_t>(row)])
            if (Inside(_track.enemies[e], fromX) != Inside(_track.enemies[e], toX))
                return false;
        return true;
    }

    struct State
    {
        float power = NONE;
        int coins = 0;
        int moves = 0;
        // Rows spent off a lane's centre, in grid lanes, and the moves weighted by their row: of two paths
        // equal in power and coins the careful one keeps to the middle of its lanes and changes lanes early.
        int offCentre = 0;
        long lateMoves = 0;
        // The saws that have cut this run lately: a blade cuts once as the player passes along it.
        std::array<size_t, 2> cutBy{NO_SAW, NO_SAW};
        // Power won from fights but not yet added: it arrives with the punch, after the next enemy may already
        // have been met, and counts down in rows.
        float pending = 0.0f;
        int pendingRows = 0;
        bool Alive() const { return power > 0.0f; }
        // Counts won power still on its way, so comparing two runs does not punish the one that
        // has just fought.
        float Total() const { return power + pending; }
        // Runs once a row, before anything else acts. With pendingRows at 2 after a fight on row
        // 5, row 6 only counts down and row 7 adds the power.
        void Settle()
        {
            if (pendingRows > 0 && --pendingRows > 0)
                return;
            power += pending;
            pending = 0.0f;
        }
        void Fight(float enemyPower, int punchRows)
        {
            // Equal power wins. A player with 10 who meets a 4 keeps 10 for now and has 4 pending.
            if (power < enemyPower) {
                power = 0.0f;
                return;
            }
            pending += enemyPower;
            // A second win before the first has landed joins the same sum and restarts the
            // countdown for both.
            pendingRows = punchRows;
        }
        bool CutBy(size_t saw) const { return cutBy[0] == saw || cutBy[1] == saw; }
        void Cut(size_t saw, float amount)
        {
            power = std::max(power - amount, 0.0f);
            // Newest first; the older of the two remembered saws drops out.
            cutBy = {saw, cutBy[0]};
        }
    };

    // What the objects of `row` do to a player at `x`; the power at each enemy met goes to `enemyPower`.
    void Apply(int row, float x, State& state, std::vector<float>* enemyPower) const
    {
        const size_t r = static_cast<size_t>(row);
        state.Settle();
        for (size_t i : _items[r]) {
            const TrackSurvey::Item& item = _track.items[i];
            // Slightly less than touching distance, so a path must overlap an item clearly to
            // count it: radii of 0.5 and 0.4 give a reach of 0.8.
            const float reach = std::max(item.radius + _track.playerRadius - 0.1f, 0.1f);
            if (std::abs(x - item.x) <= reach) {
                state.power += item.power;
                state.coins += item.coins;
            }
        }
        for (size_t k = 0; k < _saws[r].size(); ++k) {
            const size_t index = _saws[r][k];
            const TrackSurvey::Saw& saw = _track.saws[index];
            const float margin = saw.movable ? LanePlanner::SLIDING_SAW_MARGIN : LanePlanner::SAW_MARGIN;
            // A sliding blade that meets the player crosses it and comes back before the player is past: two cuts.
            const float cut = saw.movable ? 2.0f * saw.cut : saw.cut;
            if (!state.CutBy(index) && std::abs(x - _sawX[r][k]) < saw.halfWidth + _track.playerRadius + margin)
                state.Cut(index, cut);
        }
        for (size_t e : _fronts[r]) {
            const TrackSurvey::Enemy& enemy = _track.enemies[e];
            // Recorded before the fight, and also for enemies the path goes around.
            if (enemyPower)
                (*enemyPower)[e] = state.power;
            if (Inside(enemy, x))
                state.Fight(enemy.power, _punchRows);
        }
        // An enemy the player is inside was already fought at its front, so only grazing a
        // stronger one kills here.
        for (size_t e : _spans[r]) {
            const TrackSurvey::Enemy& enemy = _track.enemies[e];
            if (!Inside(enemy, x) && enemy.power > state.power && !Clear(enemy, x))
                state.power = 0.0f;
        }
        // A separate pass, because an enemy's front row is not among its spans; it runs after the
        // row's fights, with the power they left.
        for (size_t e : _fronts[r]) {
            const TrackSurvey::Enemy& enemy = _track.enemies[e];
            if (!Inside(enemy, x) && enemy.power > state.power && !Clear(enemy, x))
                state.power = 0.0f;
        }
    }

private:
    std::optional<int> RowOf(float z) const
    {
        const int row = Index(std::round((z - _track.startZ) / LanePlanner::ROW));
        if (row < 0 || row >= _rows)
            return std::nullopt;
        return row;
    }

    // A saw acts on every row where the player's body overlaps its blade along z; a sliding saw's part is placed
    // where it will be when the player reaches that row, sliding every frame from the start of the run and
    // turning once it has met a border.
    void PlaceSaw(size_t index)
    {
        const TrackSurvey::Saw& saw = _track.saws[index];
        const float reach = saw.halfDepth + _track.playerRadius;
        const int first = Index(std::ceil((saw.z - reach - _track.startZ) / LanePlanner::ROW));
        const int last = Index(std::floor((saw.z + reach - _track.startZ) / LanePlanner::ROW));
        float x = saw.x;
        int direction = saw.direction;
        double t = 0.0;
        for (int row = std::max(first, 0); row <= std::min(last, _rows - 1); ++row) {
            const double seconds = row * LanePlanner::ROW / std::max(_track.speed, 0.1f);
            for (; saw.movable && t < seconds; t += FRAME) {
                x += static_cast<float>(FRAME) * saw.speed * static_cast<float>(direction);
                if (x <= saw.left)
                    direction = 1;
                else if (x >= saw.right)
                    direction = -1;
            }
            _saws[static_cast<size_t>(row)].push_back(index);
            _sawX[static_cast<size_t>(row)].push_back(x);
        }
    }

    void PlaceEnemy(size_t index)
    {
        const TrackSurvey::Enemy& enemy = _track.enemies[index];
        const float frontZ = enemy.minZ - _track.playerRadius - _track.startZ;
        const int front = std::clamp(Index(std::ceil(frontZ / LanePlanner::ROW)), 0, _rows - 1);
        const int last =
            std::clamp(Index(std::round((enemy.z - _track.startZ) / LanePlanner::ROW)), front, _rows - 1);
        if (enemy.z < _track.startZ)
            return;
        _fronts[static_cast<size_t>(front)].push_back(index);
        for (int row = front + 1; row <= last; ++row)
            _spans[static_cast<size_t>(row)].push_back(index);
    }

    const TrackSurvey& _track;
    int _rows = 1;
    int _lanes = 1;
    int _shift = 1;
    int _punchRows = 1;
    std::vector<std::vector<size_t>> _items;
    std::vector<std::vector<size_t>> _saws;
    std::vector<std::vector<float>> _sawX;
    std::vector<std::vector<size_t>> _fronts;
    std::vector<std::vector<size_t>> _spans;
};

bool Better(const Grid::State& a, const Grid::State& b)
{
    if (std::abs(a.Total() - b.Total()) > 1e-4f)
        return a.Total() > b.Total();
    if (a.coins != b.coins)
        return a.coins > b.coins;
    if (a.offCentre != b.offCentre)
        return a.offCentre < b.offCentre;
    if (a.lateMoves != b.lateMoves)
        return a.lateMoves < b.lateMoves;
    return a.moves < b.moves;
}

// Follows a path row by row and records the power along it.
LanePlanner::Result Evaluate(const TrackSurvey& track, const Grid& grid, std::vector<float> path)
{
    LanePlanner::Result result;
    result.powerAtEnemies.assign(track.enemies.size(), 0.0f);
    Grid::State state;
    state.power = track.startPower;
    for (int row = 0; row < grid.Rows() && state.Alive(); ++row) {
        grid.Apply(row, path[static_cast<size_t>(row)], state, &result.powerAtEnemies);
        result.powerAlong.push_back(state.Alive() ? state.Total() : 0.0f);
    }
    result.reachesFinish = state.Alive();
    result.finishPower = state.Alive() ? state.Total() : 0.0f;
    result.path = std::move(path);
    return result;
}

} // namespace

LanePlanner::Result LanePlanner::Plan(const TrackSurvey& track, const Forced& forced)
{
    const Grid grid(track);
    const int lanes = grid.Lanes();
    const size_t rows = static_cast<size_t>(grid.Rows());
    std::vector<std::optional<float>> forcedX(rows);
    if (forced)
        for (size_t row = 0; row < rows; ++row)
            forcedX[row] = forced(RowZ(track, row));
    const auto allowed = [&](size_t row, int lane) {
        return !forcedX[row] || std::abs(grid.LaneX(lane) - *forcedX[row]) <= LANE * 0.5f + 1e-4f;
    };
    std::vector<std::vector<int>> from(rows, std::vector<int>(static_cast<size_t>(lanes), -1));
    std::vector<Grid::State> current(static_cast<size_t>(lanes));
    const int start = grid.LaneOf(track.startX);
    current[static_cast<size_t>(start)].power = track.startPower;
    grid.Apply(0, grid.LaneX(start), current[static_cast<size_t>(start)], nullptr);
    // The furthest row still reached alive, so a track that cannot be survived still gets the longest run.
    size_t lastAlive = current[static_cast<size_t>(start)].Alive() ? 0 : rows;
    for (size_t row = 1; row < rows && lastAlive == row - 1; ++row) {
        std::vector<Grid::State> next(static_cast<size_t>(lanes));
        for (int lane = 0; lane < lanes; ++lane) {
            Grid::State best;
            if (!allowed(row, lane)) {
                next[static_cast<size_t>(lane)] = best;
                continue;
            }
            for (int previous = std::max(0, lane - grid.Shift()); previous <= std::min(lanes - 1, lane + grid.Shift());
                 ++previous) {
                const Grid::State& before = current[static_cast<size_t>(previous)];
                if (!before.Alive() || !grid.MayMove(static_cast<int>(row), grid.LaneX(previous), grid.LaneX(lane)))
                    continue;
                Grid::State candidate = before;
                candidate.moves += std::abs(lane - previous);
                candidate.lateMoves += static_cast<long>(row) * std::abs(lane - previous);
                candidate.offCentre += grid.OffCentre(lane);
                grid.Apply(static_cast<int>(row), grid.LaneX(lane), candidate, nullptr);
                if (candidate.Alive() && (!best.Alive() || Better(candidate, best))) {
                    best = candidate;
                    from[row][static_cast<size_t>(lane)] = previous;
                }
            }
            next[static_cast<size_t>(lane)] = best;
            if (best.Alive())
                lastAlive = row;
        }
        if (lastAlive == row)
            current = std::move(next);
    }
    std::vector<float> path(rows, track.startX);
    if (lastAlive == rows)
        return Evaluate(track, grid, path);
    int lane = start;
    for (int candidate = 0; candidate < lanes; ++candidate)
        if (current[static_cast<size_t>(candidate)].Alive() &&
            (!current[static_cast<size_t>(lane)].Alive() ||
             Better(current[static_cast<size_t>(candidate)], current[static_cast<size_t>(lane)])))
            lane = candidate;
    for (size_t row = lastAlive + 1; row-- > 0;) {
        path[row] = grid.LaneX(lane);
        if (row > 0)
            lane = from[row][static_cast<size_t>(lane)];
    }
    // Past the last row survived the path keeps its lane, or goes where it is forced to, and meets its end there.
    for (size_t row = lastAlive + 1; row < rows; ++row)
        path[row] = forcedX[row].value_or(path[row - 1]);
    return Evaluate(track, grid, std::move(path));
}

float RowZ(const TrackSurvey& track, size_t row)
{
    return track.startZ + static_cast<float>(row) * LanePlanner::ROW;
}

LanePlanner::Result LanePlanner::Straight(const TrackSurvey& track)
{
    const Grid grid(track);
    // Uses startX itself, not the nearest lane.
    return Evaluate(track, grid, std::vector<float>(static_cast<size_t>(grid.Rows()), track.startX));
}

float PlannedX(const LanePlanner::Result& plan, const TrackSurvey& track, float z)
{
    if (plan.path.empty())
        return track.startX;
    // Before the start this stays at 0, as a negative value must not be cast to an unsigned row.
    const float at = std::max((z - track.startZ) / LanePlanner::ROW, 0.0f);
    const size_t row = std::min(static_cast<size_t>(at), plan.path.size() - 1);
    const size_t after = std::min(row + 1, plan.path.size() - 1);
    // If ROW were 0.5, a point 1.2 past the start would be at 2.4, so 0.6 of row 2 and 0.4 of row
    // 3. Past the end both rows are the last one and its x is returned.
    const float blend = std::clamp(at - static_cast<float>(row), 0.0f, 1.0f);
    return plan.path[row] + (plan.path[after] - plan.path[row]) * blend;
}

float WeakestWinningPower(const TrackSurvey& track)
{
    // A track with no boss power sets no minimum, hence 0.
    return track.bossPower.value_or(0.0f);
}

} // namespace app
