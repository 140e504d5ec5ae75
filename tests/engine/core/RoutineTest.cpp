/*
 * Checks at which frame coroutine steps run and when their frames are freed. Runner's coroutines
 * log each step with the current frame count into marks, while a FrameCounter local in each of
 * them raises and lowers liveFrames. The tests start routines, advance the context frame by frame
 * and compare the log. After each test the fixture drops its runtime and expects liveFrames to be
 * back at zero.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

int liveFrames = 0;

// Counts coroutine frames alive through a local whose lifetime is the frame's.
struct FrameCounter
{
    FrameCounter() { ++liveFrames; }
    ~FrameCounter() { --liveFrames; }
};

class Runner : public Behaviour
{
public:
    std::vector<std::pair<std::string, int64_t>> marks;

    Routine Timed(double seconds)
    {
        FrameCounter counter;
        Mark("start");
        co_await WaitForSeconds{seconds};
        Mark("after wait");
        co_await NextFrame{};
        Mark("next frame");
        co_await WaitForEndOfFrame{};
        Mark("end of frame");
    }

    Routine Child()
    {
        FrameCounter counter;
        Mark("child start");
        co_await NextFrame{};
        Mark("child end");
    }

    Routine Parent()
    {
        FrameCounter counter;
        Mark("parent start");
        co_await Child();
        Mark("parent end");
    }

    Routine Forever()
    {
        FrameCounter counter;
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }

    void Mark(std::string what) { marks.emplace_back(std::move(what), Time::FrameCount()); }
};

class RoutineTest : public ::testing::Test
{
protected:
    // The runtime ends before the check, so unfinished routines must have been freed with it.
    void TearDown() override
    {
        // The context reference dangles from here on, so what follows may read liveFrames but not
        // the scene.
        holder.reset();
        EXPECT_EQ(liveFrames, 0) << "a routine frame leaked";
    }
    // Members initialise in this order: holder must exist before context binds to it, and the
    // runner is created while that context is alive.
    std::unique_ptr<testing_support::SceneTestContext> holder = std::make_unique<testing_support::SceneTestContext>();
    testing_support::SceneTestContext& context = *holder;
    Runner& runner = GameObject::Create("Runner").AddComponent<Runner>();
};

using Marks = std::vector<std::pair<std::string, int64_t>>;

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutineThenWaitsGameTime)
{
    context.Frame(); // frame 1
    runner.StartCoroutine(runner.Timed(0.5));
    EXPECT_EQ(runner.marks, (Marks{{"start", 1}}));
    // 0.5 s at 1/60 s frames: game time reaches 1/60 + 0.5 on frame 31.
    context.Frames(29);
    // Now at frame 30, with 29/60 = 0.483 s waited: one frame short.
    EXPECT_EQ(runner.marks.size(), 1u);
    context.Frames(3);
    EXPECT_EQ(runner.marks, (Marks{{"start", 1}, {"after wait", 31}, {"next frame", 32}, {"end of frame", 32}}));
    EXPECT_EQ(context.Runtime().Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitsAreInGameTimeUnderTimeScale)
{
    Time::SetTimeScale(1.6);
    runner.StartCoroutine(runner.Timed(0.8));
    // 0.8 game seconds at 1.6/60 per frame: 30 frames.
    context.Frames(29);
    EXPECT_EQ(runner.marks.size(), 1u);
    context.Frame();
    ASSERT_EQ(runner.marks.size(), 2u);
    EXPECT_EQ(runner.marks[1], (std::pair<std::string, int64_t>{"after wait", 30}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst)
{
    runner.StartCoroutine(runner.Parent());
    context.Frames(2);
    // Parent resumes in the frame in which Child finishes, so the nested await costs no extra
    // frame.
    EXPECT_EQ(runner.marks, (Marks{{"parent start", 0}, {"child start", 0}, {"child end", 1}, {"parent end", 1}}));
}

TEST_F(RoutineTest, DeactivationStopsButDisablingDoesNot)
{
    runner.StartCoroutine(runner.Forever());
    context.Frames(2);
    runner.SetEnabled(false);
    context.Frames(2);
    // Forever logs only after its await, so the start adds no mark: two ticks before disabling
    // plus two after.
    EXPECT_EQ(runner.marks.size(), 4u);
    runner.GetGameObject().SetActive(false);
    EXPECT_EQ(liveFrames, 0);
    // Reactivating does not bring the stopped routine back.
    runner.GetGameObject().SetActive(true);
    context.Frames(2);
    EXPECT_EQ(runner.marks.size(), 4u);
}

TEST_F(RoutineTest, StopCoroutineAndDestroyFreeTheFrames)
{
    Coroutine first = runner.StartCoroutine(runner.Forever());
    runner.StartCoroutine(runner.Parent());
    // One frame for Forever, and two for Parent, which is suspended on its own Child.
    EXPECT_EQ(liveFrames, 3);
    runner.StopCoroutine(first);
    EXPECT_EQ(liveFrames, 2);
    Object::DestroyImmediate(&runner.GetGameObject());
    EXPECT_EQ(liveFrames, 0);
}

} // namespace
