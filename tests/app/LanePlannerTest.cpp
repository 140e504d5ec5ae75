/*
 * Checks the route planner on small hand-made tracks and on level fixtures. A track is a
 * TrackSurvey, either filled in directly or read from a built level; LanePlanner::Plan turns it
 * into a path with the power at the finish, and LanePlanner::Straight gives the run without
 * steering for comparison. The expected powers follow one sum: start power, plus items picked up,
 * plus the power of beaten enemies.
 */
#include "app/LanePlanner.h"
#include "app/LevelChecker.h"
#include "app/TrackSurvey.h"
#include "support/TestPaths.h"

#include "game/flow/Level.h"
#include "support/FlowTestScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using app::LanePlanner;
using app::TrackSurvey;

// An empty track 4 wide and 20 long. Cases add their own obstacles to it, and their expected
// powers count from the start power of 5.
TrackSurvey Track()
{
    TrackSurvey track;
    track.borders = {-2.0f, 2.0f};
    track.finishZ = 20.0f;
    track.startPower = 5.0f;
    return track;
}

// The last four values span the area around the enemy: 0.8 to either side, 3 before it and 1
// behind. An enemy at x 0, z 10 thus covers x -0.8 to 0.8 and z 7 to 11.
TrackSurvey::Enemy EnemyAt(float x, float z, float power)
{
    return {x, z, power, x - 0.8f, x + 0.8f, z - 3.0f, z + 1.0f};
}

struct PlanCase
{
    const char* name;
    TrackSurvey track;
    float bestPower;
    bool straightSurvives;
};

// Expected powers, from a start of 5: the item gives 5 + 4 = 9; the weaker enemy 5 + 3 = 8, with
// the one of 8 avoided; the saws give nothing, so 5 remains. In the chain the item comes first, 5
// + 4 = 9, which beats the enemy of 8 and ends at 17. Its enemy covers x 0.4 to 2, so a straight
// run at x 0 passes it unharmed.
std::vector<PlanCase> PlanCases()
{
    std::vector<PlanCase> cases;
    TrackSurvey item = Track();
    item.items.push_back({1.5f, 8.0f, 0.4f, 4.0f, 0});
    cases.push_back({"an item in the other lane is fetched", item, 9.0f, true});
    TrackSurvey strong = Track();
    strong.enemies.push_back(EnemyAt(0.0f, 10.0f, 8.0f));
    strong.enemies.push_back(EnemyAt(-1.6f, 14.0f, 3.0f));
    cases.push_back({"a stronger enemy ahead is passed by, a weaker one met", strong, 8.0f, false});
    TrackSurvey saw = Track();
    saw.saws.push_back({0.0f, 6.0f, 0.6f, 9.0f});
    cases.push_back({"a saw on the straight path is kept clear of", saw, 5.0f, false});
    TrackSurvey chain = Track();
    chain.items.push_back({-1.5f, 4.0f, 0.4f, 4.0f, 0});
    chain.enemies.push_back(EnemyAt(1.2f, 14.0f, 8.0f));
    cases.push_back({"an item first makes a stronger enemy beatable", chain, 17.0f, true});
    TrackSurvey sliding = Track();
    sliding.saws.push_back({0.0f, 10.0f, 0.5f, 9.0f, true, -1.6f, 1.6f, 1.0f, 1});
    cases.push_back({"a sliding saw is dodged where it will be", sliding, 5.0f, true});
    return cases;
}

TEST(LanePlannerTest, PlansTheStrongestWayThrough)
{
    for (const PlanCase& test : PlanCases()) {
        SCOPED_TRACE(test.name);
        const LanePlanner::Result plan = LanePlanner::Plan(test.track);
        EXPECT_TRUE(plan.reachesFinish);
        EXPECT_FLOAT_EQ(plan.finishPower, test.bestPower);
        // A path may shift sideways by at most 0.2 from one row to the next, so it cannot jump
        // between lanes; the small extra allows for float rounding.
        for (size_t row = 1; row < plan.path.size(); ++row)
            EXPECT_LE(std::abs(plan.path[row] - plan.path[row - 1]), 0.2f + 1e-4f) << "row " << row;
        // Only a losing straight run is asserted; a case marked as surviving leaves it unchecked.
        if (test.straightSurvives)
            continue;
        EXPECT_FALSE(LanePlanner::Straight(test.track).reachesFinish);
    }
}

// A path that only just reaches an item or only just clears a blade is lost to the smallest wobble or lateness.
TEST(LanePlannerTest, TheCarefulPathKeepsToTheLaneCentresAndChangesLanesEarly)
{
    TrackSurvey track = Track();
    track.finishZ = 30.0f;
    track.items.push_back({1.6f, 12.0f, 0.5f, 4.0f, 0});
    // The saw stands in the middle after the item, so staying in the right lane serves both, and
    // the path has no reason to swing back.
    track.saws.push_back({0.0f, 20.0f, 0.5f, 9.0f});
    const LanePlanner::Result plan = LanePlanner::Plan(track);
    ASSERT_TRUE(plan.reachesFinish);
    EXPECT_FLOAT_EQ(plan.finishPower, 9.0f);
    for (const float z : {12.0f, 20.0f, 29.0f})
        EXPECT_NEAR(app::PlannedX(plan, track, z), 1.6f, 1e-4f) << "at z " << z;
    // In the right lane straight after the start, not at the last moment before the item.
    EXPECT_NEAR(app::PlannedX(plan, track, 5.0f), 1.6f, 1e-4f);
}

TEST(LanePlannerTest, PowerAtEachEnemyIsWhatThePlayerBringsToIt)
{
    // Each entry is the power before that fight: 5 + 2 = 7 at the first enemy, 7 + 3 = 10 at the
    // second, and 10 + 1 = 11 at the finish.
    TrackSurvey track = Track();
    track.items.push_back({0.0f, 4.0f, 0.4f, 2.0f, 0});
    track.enemies.push_back(EnemyAt(0.0f, 10.0f, 3.0f));
    track.enemies.push_back(EnemyAt(0.0f, 16.0f, 1.0f));
    const LanePlanner::Result plan = LanePlanner::Plan(track);
    ASSERT_EQ(plan.powerAtEnemies.size(), 2u);
    EXPECT_FLOAT_EQ(plan.powerAtEnemies[0], 7.0f);
    EXPECT_FLOAT_EQ(plan.powerAtEnemies[1], 10.0f);
    EXPECT_FLOAT_EQ(plan.finishPower, 11.0f);
}

TEST(LanePlannerTest, ContestRateIsTheSlowestSteadyTappingThatWins)
{
    struct Case
    {
        // In order: how full the bar starts, what a tap adds and what a frame drains.
        TrackSurvey::Contest contest;
        double rate;
    };
    // 0.15 a tap against 0.001 a frame: a tap every 150 frames just holds the bar, so one every 136 fills it
    // (the first tap must come before the 200 frames that empty it).
    for (const Case& test : {Case{{0.2f, 0.15f, 0.001f}, 60.0 / 136}, Case{{0.2f, 0.0f, 0.001f}, 0.0}}) {
        const double rate = app::ContestTapsPerSecond(test.contest);
        // The tolerance accepts a tap about every 130 to 142 frames, so the 150 that merely hold
        // the bar still fail.
        EXPECT_NEAR(rate, test.rate, 0.02);
    }
}

class FixtureTrackTest : public flow_test::FlowTest
{
protected:
    // Builds a level from its fixture and surveys it. The file holds a single object while Build
    // is given an array, hence the brackets; the level is then the first root.
    TrackSurvey Survey(const std::string& file)
    {
        std::ifstream in(std::string(TOBBLE_TEST_FIXTURES) + "/levels/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::vector<engine::GameObject*> roots = Build("[" + text.str() + "]");
        context.Frame();
        return app::SurveyTrack(*roots[0]->GetComponent<Infrastructure::Level>());
    }
};

// The fixtures are built from the shipped prefabs, so the survey reads real colliders and sight volumes.
TEST_F(FixtureTrackTest, TheBotTakesTheOtherLaneWhereStraightAheadLoses)
{
    for (const char* file : {"LaneChoice.json", "SawAhead.json"}) {
        SCOPED_TRACE(file);
        const TrackSurvey track = Survey(file);
        const LanePlanner::Result plan = LanePlanner::Plan(track);
        EXPECT_TRUE(plan.reachesFinish);
        // Reaching the finish is not enough: the detour must not cost power either.
        EXPECT_GE(plan.finishPower, track.startPower);
        EXPECT_FALSE(LanePlanner::Straight(track).reachesFinish);
    }
}

TEST_F(FixtureTrackTest, AWeakerEnemyInTheOtherLaneIsMet)
{
    const TrackSurvey track = Survey("LaneChoice.json");
    // Without both enemies in the fixture there would be no choice of lane to test.
    ASSERT_EQ(track.enemies.size(), 2u);
    const LanePlanner::Result plan = LanePlanner::Plan(track);
    EXPECT_FLOAT_EQ(plan.finishPower, track.startPower + 2.0f);
    // The gain of 2 must come from the left lane, so the path is also checked to be on that side
    // at z 10.
    EXPECT_LT(app::PlannedX(plan, track, 10.0f), 0.0f);
}

} // namespace
