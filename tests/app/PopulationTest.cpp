/*
 * Tests how simulated players are drawn, how a careful plan is spoilt by slips, how long a tapping
 * contest lasts, and which level reports pass. The track tests start from the same bare track and
 * add a few items or saws by hand, so each expected power or position can be worked out on paper.
 * Plans come from the planner first and are then read back at a chosen distance along the track.
 * Seeds are fixed throughout, so a failure repeats exactly.
 */
#include "app/LanePlanner.h"
#include "app/LevelChecker.h"
#include "app/Population.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::LanePlanner;
using app::PlayerTraits;
using app::TrackSurvey;

// An empty track with borders at -2 and 2. The start power of 5 is the base of later sums: an item
// worth 4 makes 9.
TrackSurvey Track()
{
    TrackSurvey track;
    track.borders = {-2.0f, 2.0f};
    track.finishZ = 30.0f;
    track.startPower = 5.0f;
    return track;
}

TEST(PopulationTest, PlayersAreDrawnFromTheFixedFiguresTheSameEveryRun)
{
    double reactions = 0.0;
    double taps = 0.0;
    constexpr int COUNT = 400;
    for (int player = 0; player < COUNT; ++player) {
        const PlayerTraits traits = app::DrawPlayer(7, player);
        EXPECT_GE(traits.reactionSeconds, 0.15);
        EXPECT_LE(traits.reactionSeconds, 0.45);
        EXPECT_GE(traits.tapsPerSecond, 2.0);
        EXPECT_LE(traits.tapsPerSecond, 9.0);
        EXPECT_FLOAT_EQ(traits.lateralNoise, 0.15f * 1.6f);
        EXPECT_FLOAT_EQ(traits.wrongLaneChance, 0.15f);
        reactions += traits.reactionSeconds;
        taps += traits.tapsPerSecond;
    }
    // The reaction mean sits midway between 0.15 and 0.45, but the tap mean of 5.0 is below the
    // 5.5 midway between 2 and 9, so an even draw over that range would fail here.
    EXPECT_NEAR(reactions / COUNT, 0.3, 0.02);
    EXPECT_NEAR(taps / COUNT, 5.0, 0.25);
    // Compared exactly on purpose: the same seed and player number must redraw the same figure,
    // and changing either one must change it.
    EXPECT_EQ(app::DrawPlayer(7, 3).reactionSeconds, app::DrawPlayer(7, 3).reactionSeconds);
    EXPECT_NE(app::DrawPlayer(7, 3).reactionSeconds, app::DrawPlayer(7, 4).reactionSeconds);
    EXPECT_NE(app::DrawPlayer(7, 3).reactionSeconds, app::DrawPlayer(8, 3).reactionSeconds);
    EXPECT_NE(app::LevelSeed(7, 3, 0), app::LevelSeed(7, 3, 1));
}

TEST(PopulationTest, ObjectsCloseTogetherMakeOneChoiceAndCoinsNone)
{
    TrackSurvey track = Track();
    track.items.push_back({0.0f, 5.0f, 0.4f, 2.0f, 0});
    track.items.push_back({1.6f, 5.5f, 0.4f, 3.0f, 0});
    track.items.push_back({-1.6f, 9.0f, 0.4f, 0.0f, 1});
    track.saws.push_back({0.0f, 15.0f, 0.6f, 9.0f});
    const auto choices = app::Choices(track);
    ASSERT_EQ(choices.size(), 2u);
    // The two items at 5.0 and 5.5 merge into one span: 5.0 - 0.4 = 4.6 up to 5.5 + 0.4 = 5.9. The
    // item at 9.0 adds no span.
    EXPECT_FLOAT_EQ(choices[0].first, 4.6f);
    EXPECT_FLOAT_EQ(choices[0].second, 5.9f);
    EXPECT_FLOAT_EQ(choices[1].first, 14.5f);
    // An item and the saw share x 0, yet the lane is listed once, and the lanes come in ascending
    // order.
    EXPECT_EQ(app::Lanes(track), (std::vector<float>{-1.6f, 0.0f, 1.6f}));
}

TEST(PopulationTest, ASlipHoldsAnotherLaneThroughTheChoiceAndOnlyThere)
{
    TrackSurvey track = Track();
    track.items.push_back({0.0f, 20.0f, 0.4f, 4.0f, 0});
    const LanePlanner::Result careful = LanePlanner::Plan(track);
    // Shows that the careful path does take the item, 5 + 4. Without this, missing it later would
    // prove nothing.
    ASSERT_FLOAT_EQ(careful.finishPower, 9.0f);
    for (const float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        PlayerTraits traits;
        traits.wrongLaneChance = chance;
        std::mt19937 random(3);
        const LanePlanner::Result slipped = app::PlanWithSlips(track, careful, traits, random);
        const float atItem = app::PlannedX(slipped, track, 20.0f);
        if (chance == 0.0f) {
            EXPECT_EQ(slipped.path, careful.path);
            continue;
        }
        EXPECT_NEAR(std::abs(atItem), 1.6f, 0.05f) << "a lane beside the item";
        EXPECT_FLOAT_EQ(slipped.finishPower, 5.0f);
        EXPECT_FLOAT_EQ(app::PlannedX(slipped, track, 5.0f), app::PlannedX(careful, track, 5.0f))
            << "careful until the choice comes near";
    }
}

TEST(PopulationTest, AForcedLaneIsHeldEvenIntoASaw)
{
    TrackSurvey track = Track();
    track.saws.push_back({1.6f, 15.0f, 0.6f, 9.0f});
    // The function names the lane to hold at a given z, and nullopt leaves the planner free. The
    // forced stretch, 14 to 16, has the saw in its middle.
    const LanePlanner::Result plan = LanePlanner::Plan(track, [](float z) -> std::optional<float> {
        return z >= 14.0f && z <= 16.0f ? std::optional<float>(1.6f) : std::nullopt;
    });
    EXPECT_FALSE(plan.reachesFinish);
    EXPECT_NEAR(app::PlannedX(plan, track, 15.0f), 1.6f, 0.05f);
    EXPECT_FALSE(plan.powerAlong.empty());
    EXPECT_FLOAT_EQ(plan.powerAlong.back(), 0.0f);
    // The same track is finished when no lane is forced, so the loss above comes from the forced
    // lane alone.
    EXPECT_TRUE(LanePlanner::Plan(track).reachesFinish);
}

// From 0.2 each tap nets 0.138, so five taps reach 0.89 and the sixth takes the bar past 1.
TEST(PopulationTest, AContestLastsAsLongAsItsBarTakesToFillAtARate)
{
    // At 5 taps a second a tap comes every 12 frames and adds 0.15 against 0.012 drained: six taps fill it.
    EXPECT_NEAR(app::ContestSeconds({0.2f, 0.15f, 0.001f}, 5.0), 72.0 / 60.0, 1.0 / 60.0);
    // Each tap adds 0.01 while 0.012 drains before the next one, so the bar cannot fill, and 0 is
    // the answer for that.
    EXPECT_EQ(app::ContestSeconds({0.2f, 0.01f, 0.001f}, 5.0), 0.0) << "drains faster than it fills";
}

TEST(PopulationTest, ALevelPassesOnlyWithinTheRules)
{
    struct Case
    {
        const char* name;
        int index;
        const char* straight;
        std::optional<float> margin;
        double taps;
        const char* failure;
    };
    // Indexes count from 0, so index 2 is the third level, the first here where winning straight
    // is a failure. The row with a margin of 0.10 and 4.0 taps holds both lower limits as allowed
    // values.
    const std::vector<Case> cases = {
        {"a first level won running straight", 0, "won", std::nullopt, 0.0, ""},
        {"the second too", 1, "won", std::nullopt, 0.0, ""},
        {"the third won running straight", 2, "won", std::nullopt, 0.0, "running straight won"},
        {"a later one lost running straight", 9, "lost", std::nullopt, 0.0, ""},
        {"a boss beaten by a quarter", 5, "lost", 0.25f, 5.0, ""},
        {"a boss beaten by a tenth exactly", 5, "lost", 0.10f, 4.0, ""},
        {"a pushover boss", 5, "lost", 9.85f, 5.0, "boss margin outside 10%-40%"},
        {"a boss barely beaten", 5, "lost", 0.05f, 5.0, "boss margin outside 10%-40%"},
        {"a contest of half a tap a second", 5, "lost", 0.25f, 0.45, "contest outside 4-6 taps/s"},
        {"a contest of 7.5 taps a second", 5, "lost", 0.25f, 7.5, "contest outside 4-6 taps/s"},
    };
    for (const Case& test : cases) {
        app::LevelReport report;
        report.index = test.index;
        // The level itself is won in each row, so only the straight run, the margin or the tap
        // rate can fail it.
        report.result = "won";
        report.straightResult = test.straight;
        report.bossMargin = test.margin;
        report.tapsPerSecond = test.taps;
        const std::vector<std::string> failures = report.Failures();
        EXPECT_EQ(report.Passes(), std::string(test.failure).empty()) << test.name;
        EXPECT_EQ(failures.empty() ? std::string() : failures[0], test.failure) << test.name;
    }
}

} // namespace
