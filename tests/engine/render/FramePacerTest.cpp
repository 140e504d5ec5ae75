/*
 * Checks frame pacing on a clock the test owns, so no real time passes and lengths can be compared
 * to within a nanosecond. A test adds the frame's work to `now` and then calls EndFrame, which
 * returns the length of the whole frame. A sleep the pacer asks for is recorded and moves the same
 * clock, so work and sleep add up in that result.
 */
#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FramePacer;

// A clock that moves only when the frame works or the pacer sleeps.
struct FakeTime
{
    double now = 100.0;
    std::vector<double> sleeps;
    // Both lambdas hold `this`, so the FakeTime must outlive the pacer and stay where it is.
    FramePacer Pacer()
    {
        return FramePacer([this] { return now; },
                          [this](double seconds) {
                              sleeps.push_back(seconds);
                              now += seconds;
                          });
    }
};

TEST(FramePacerTest, WithoutVsyncQuickFramesAreHeldToTheTargetRate)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    for (int frame = 0; frame < 10; ++frame) {
        // With 4 ms of work in a frame of 16.67 ms, the pacer has to sleep about 12.67 ms.
        time.now += 0.004;
        EXPECT_NEAR(pacer.EndFrame(60), 1.0 / 60.0, 1e-9);
    }
    EXPECT_EQ(time.sleeps.size(), 10u);
}

TEST(FramePacerTest, SlowFramesAreMeasuredAndNotDelayedFurther)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    for (int frame = 0; frame < 5; ++frame) {
        time.now += 0.03;
        EXPECT_NEAR(pacer.EndFrame(60), 0.03, 1e-9);
    }
    EXPECT_TRUE(time.sleeps.empty());
    // Back to quick frames: the pacer does not rush to make up for the slow ones.
    time.now += 0.004;
    EXPECT_NEAR(pacer.EndFrame(60), 1.0 / 60.0, 1e-9);
}

TEST(FramePacerTest, TheGamesTargetRateIsTheOneWithoutVsync)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    time.now += 0.001;
    EXPECT_NEAR(pacer.EndFrame(30), 1.0 / 30.0, 1e-9);
    time.now += 0.001;
    EXPECT_NEAR(pacer.EndFrame(-1), 1.0 / 60.0, 1e-9) << "no target and no vsync: 60 frames a second";
}

TEST(FramePacerTest, AVsyncThatWaitsPacesTheLoopAtTheDisplaysRate)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    // A 144 Hz frame lasts 6.94 ms, shorter than the 16.67 ms of the target passed below, so
    // sleeping to the target would show both in the result and in `sleeps`.
    pacer.SetVsync(true, 144.0);
    for (int frame = 0; frame < 100; ++frame) {
        time.now += 1.0 / 144.0;
        EXPECT_NEAR(pacer.EndFrame(60), 1.0 / 144.0, 1e-9);
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_FALSE(pacer.SleepsToTarget());
}

TEST(FramePacerTest, AVsyncThatDoesNotWaitIsFoundOutAndTheTargetRateTakesOver)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.SetVsync(true, 60.0);
    for (int frame = 0; frame < FramePacer::QUICK_FRAMES_WITHOUT_VSYNC + 5; ++frame) {
        time.now += 0.002;
        pacer.EndFrame(60);
    }
    EXPECT_TRUE(pacer.SleepsToTarget());
    time.now += 0.002;
    EXPECT_NEAR(pacer.EndFrame(60), 1.0 / 60.0, 1e-9);
}

TEST(FramePacerTest, AfterARestartThePauseIsNotOneLongFrame)
{
    FakeTime time;
    FramePacer pacer = time.Pacer();
    time.now += 0.004;
    pacer.EndFrame(60);
    time.now += 30.0;
    // Restart begins the measurement anew; without it the 30 s would be counted into the next
    // frame.
    pacer.Restart();
    time.now += 0.004;
    EXPECT_NEAR(pacer.EndFrame(60), 1.0 / 60.0, 1e-9);
}

} // namespace
