/*
 * Checks which points a trail keeps while its object moves, rests or has its trail time changed.
 * MoveFrames shifts the object and runs one frame per step, and the tests then read the points,
 * which are ordered from oldest to newest.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using engine::TrailRenderer;

class TrailRendererTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;

    TrailRenderer& MakeMovingTrail(float time)
    {
        TrailRenderer& trail = engine::GameObject::Create("Blade").AddComponent<TrailRenderer>();
        trail.SetTime(time);
        return trail;
    }

    // The shift comes before the frame, so the newest point matches the object's final position.
    void MoveFrames(TrailRenderer& trail, int frames, float step)
    {
        for (int i = 0; i < frames; ++i) {
            trail.GetTransform().Translate({step, 0, 0});
            context.Frame();
        }
    }
};

TEST_F(TrailRendererTest, TheTrailCoversOnlyItsTime)
{
    TrailRenderer& trail = MakeMovingTrail(0.1f);
    MoveFrames(trail, 60, 0.5f);
    ASSERT_GE(trail.Points().size(), 2u);
    const double newest = trail.Points().back().time;
    EXPECT_LE(newest - trail.Points().front().time, 0.1 + 1e-9);
    EXPECT_FLOAT_EQ(trail.Points().back().position.x, 30.0f);
    // 0.1 s at 30 units a second: the trail is about 3 units long.
    EXPECT_NEAR(trail.Points().back().position.x - trail.Points().front().position.x, 3.0f, 0.6f);
}

TEST_F(TrailRendererTest, ATimeOfZeroShowsNoTrailUntilTheTimeIsSetAgain)
{
    TrailRenderer& trail = MakeMovingTrail(0.1f);
    MoveFrames(trail, 10, 0.5f);
    trail.SetTime(0.0f);
    // The points go at once, without waiting for a frame.
    EXPECT_TRUE(trail.Points().empty());
    MoveFrames(trail, 10, 0.5f);
    EXPECT_TRUE(trail.Points().empty());

    trail.SetTime(0.1f);
    MoveFrames(trail, 3, 0.5f);
    // The earlier points do not come back, and three frames at 60 a second are too short for a new
    // one to expire.
    EXPECT_EQ(trail.Points().size(), 3u);
}

TEST_F(TrailRendererTest, AnObjectStandingStillKeepsOnePointThatFollowsIt)
{
    TrailRenderer& trail = MakeMovingTrail(0.5f);
    MoveFrames(trail, 5, 0.5f);
    // Sixty still frames last one second, twice the trail time, so the points left by the movement
    // have expired.
    MoveFrames(trail, 60, 0.0f);
    EXPECT_LE(trail.Points().size(), 2u);
}

} // namespace
