/*
 * Runs tweens frame by frame, at 1/60 s a frame, and compares the driven values with numbers
 * worked out by hand. A test makes its targets in the runtime held by the fixture, starts tweens
 * on them through Tweens and moves time on with RunTo or single frames. Table tests call
 * FreshRuntime at the top of a row, so that objects and the frame count start over. Expected
 * values follow either the default ease, mirrored here by OutQuad, or Ease::Linear, where the
 * value is just the share of the duration that has passed.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using tween_test::FakeGroup;
using tween_test::FakeMaterial;

namespace {

constexpr float TOLERANCE = 1e-5f;

// Reference copy of the curve the tests expect as the default ease: fast at first, slowing towards
// the end. OutQuad(0.25) = 1 - 0.75 * 0.75 = 0.4375, and OutQuad(0.5) = 0.75, a number that
// several tables below use directly.
float OutQuad(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

class TweenTest : public ::testing::Test
{
protected:
    // The counter is one global for the whole test program, so a count left by an earlier test
    // would otherwise show up in this one.
    void SetUp() override { tween_test::touchesAfterDestroy = 0; }

    testing_support::SceneTestContext& Context() { return *_context; }
    // A new runtime for the next case of a table (one runtime exists at a time).
    void FreshRuntime()
    {
        // The old runtime must be gone before the new one is built. Assigning the result of
        // make_unique without this reset would construct the second while the first still exists.
        _context.reset();
        _context = std::make_unique<testing_support::SceneTestContext>();
        // Cleared last, so that whatever the teardown of the old runtime touched is not counted
        // against the next case.
        tween_test::touchesAfterDestroy = 0;
    }

    Transform& NewTransform(const char* name = "Tweened") { return GameObject::Create(name).GetTransform(); }
    // Runs frames until `frame` frames have run since the runtime began.
    void RunTo(int64_t frame)
    {
        // The target is an absolute frame number, not a number of frames to add: RunTo(30) after
        // RunTo(10) runs 20 more. A frame already reached runs nothing.
        while (Time::FrameCount() < frame)
            Context().Frame();
    }
    float X(const Transform& transform) const { return transform.LocalPosition().x; }

private:
    std::unique_ptr<testing_support::SceneTestContext> _context = std::make_unique<testing_support::SceneTestContext>();
};

// Makes a tween on its own object in Update (before the tween step) or in LateUpdate (after it).
class TweenMaker : public Behaviour
{
public:
    // Must be set before the first frame runs, because the tween is made in that frame.
    bool inLateUpdate = false;
    bool made = false;
    void Update() override
    {
        if (!inLateUpdate)
            Make();
    }
    void LateUpdate() override
    {
        if (inLateUpdate)
            Make();
    }

private:
    void Make()
    {
        // Update and LateUpdate come round again in later frames. Without this guard a new tween
        // would be stacked on the object each time.
        if (made)
            return;
        made = true;
        Tweens::LocalMoveX(GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsExactlyOnTime)
{
    Transform& transform = NewTransform();
    int completions = 0;
    Tween tween = Tweens::LocalMoveX(transform, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    struct
    {
        int frame;
        float x;
        // One second is 60 frames, so frame 15 is t = 0.25 and frame 45 is t = 0.75, which eases
        // to 1 - 0.0625 = 0.9375. The rows for frames 59 and 60 pin the end: still active one
        // frame before, finished on the frame itself.
        bool active;
    } const expected[] = {{15, OutQuad(0.25f), true},
                          {30, 0.75f, true},
                          {45, 0.9375f, true},
                          {59, OutQuad(59.0f / 60.0f), true},
                          {60, 1.0f, false}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        EXPECT_NEAR(X(transform), row.x, TOLERANCE) << "frame " << row.frame;
        EXPECT_EQ(tween.IsActive(), row.active) << "frame " << row.frame;
    }
    // Exact on purpose: the last step has to write the end value itself, not a sum of frame times
    // that comes close to it.
    EXPECT_EQ(X(transform), 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenMadeBeforeTheTweenStepAdvancesInThatFrame)
{
    struct
    {
        bool inLateUpdate;
        float afterFirstFrame;
        // A tween made in Update is stepped in the same frame and is at 1/60 after it. One made in
        // LateUpdate has missed that frame's step, so it is still at 0 and reaches 1/60 a frame
        // later.
        float afterSecondFrame;
    } const cases[] = {{false, 1.0f / 60.0f, 2.0f / 60.0f}, {true, 0.0f, 1.0f / 60.0f}};
    for (const auto& row : cases) {
        FreshRuntime();
        GameObject& object = GameObject::Create("Maker");
        object.AddComponent<TweenMaker>().inLateUpdate = row.inLateUpdate;
        Context().Frame(); // Start, then Update or LateUpdate makes the tween
        EXPECT_NEAR(object.GetTransform().LocalPosition().x, row.afterFirstFrame, TOLERANCE) << row.inLateUpdate;
        Context().Frame();
        EXPECT_NEAR(object.GetTransform().LocalPosition().x, row.afterSecondFrame, TOLERANCE) << row.inLateUpdate;
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndOnStartFiresThen)
{
    Transform& transform = NewTransform();
    int starts = 0;
    // Starts at a value the transform never has here, so a callback that did not run can't be
    // mistaken for one that read 0.
    float xAtStart = -1.0f;
    Tweens::LocalMoveX(transform, 1.0f, 0.5f).SetDelay(0.5f).OnStart([&] {
        ++starts;
        xAtStart = X(transform);
    });
    RunTo(10);
    // Moved during the delay of 30 frames. Had the tween read its start value when it was made, it
    // would run from 0 and not from 0.5.
    transform.SetLocalPosition({0.5f, 0.0f, 0.0f});
    RunTo(29);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(X(transform), 0.5f) << "a delayed tween leaves its target alone";
    RunTo(30);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(xAtStart, 0.5f);
    EXPECT_NEAR(X(transform), 0.5f, TOLERANCE);
    RunTo(45);
    // Frame 45 is 15 frames into a move of 30, so t = 0.5 eases to 0.75, and 0.75 of the remaining
    // 0.5 gives 0.875.
    EXPECT_NEAR(X(transform), 0.5f + 0.5f * 0.75f, TOLERANCE);
    RunTo(60);
    EXPECT_EQ(X(transform), 1.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, YoyoWithTwoLoopsGoesThereAndBackThenCompletes)
{
    FakeMaterial& material = GameObject::Create("Renderer").AddComponent<FakeMaterial>();
    material.SetFloat("_RimLigInt", 0.0f);
    // Zero stands for "not completed yet", which works because the first frame a tween can
    // complete in is frame 1.
    int64_t completedAt = 0;
    Tweens::FloatProperty(material, "_RimLigInt", 0.1f, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        completedAt = Time::FrameCount();
    });
    // The way back replays the way out in reverse.
    struct
    {
        int frame;
        // A leg of 0.2 s is 12 frames. Frame 18 is halfway back and must match frame 6, 0.1 * 0.75
        // = 0.075; easing the way back afresh from its own start would give 0.025. Frame 23
        // matches frame 1, where t = 1/12.
        float value;
    } const expected[] = {{6, 0.075f}, {12, 0.1f}, {18, 0.075f}, {23, 0.1f * OutQuad(1.0f / 12.0f)}, {24, 0.0f}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        EXPECT_NEAR(material.floats["_RimLigInt"], row.value, TOLERANCE) << "frame " << row.frame;
        EXPECT_EQ(completedAt, row.frame == 24 ? 24 : 0) << "frame " << row.frame;
    }
    EXPECT_EQ(material.floats["_RimLigInt"], 0.0f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete)
{
    struct
    {
        LoopType type;
        float at15, at30, at45, at54;
    } const cases[] = {{LoopType::Restart, 0.5f, 0.0f, 0.5f, 0.8f}, {LoopType::Yoyo, 0.5f, 1.0f, 0.5f, 0.2f}};
    for (const auto& row : cases) {
        FreshRuntime();
        Transform& transform = NewTransform();
        bool completed = false;
        Tween tween =
            Tweens::LocalMoveX(transform, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, row.type).OnComplete([&] {
                completed = true;
            });
        const std::pair<int, float> checks[] = {{15, row.at15}, {30, row.at30}, {45, row.at45}, {54, row.at54}};
        for (const auto& [frame, x] : checks) {
            RunTo(frame);
            EXPECT_NEAR(X(transform), x, TOLERANCE) << "frame " << frame;
        }
        // Twenty loops in all, which ends exactly on a loop boundary, where a finite tween would
        // be able to complete.
        RunTo(600);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(completed);
    }
}

TEST_F(TweenTest, SpeedBasedDurationIsTheDistanceWhenTheTweenStartsOverTheSpeed)
{
    Transform& transform = NewTransform();
    // With SetSpeedBased the last argument is units per second, not seconds. The delay of 0.25 s
    // takes 15 frames, which is why the later checks count from frame 15.
    Tween tween = Tweens::LocalMoveY(transform, 0.25f, 0.25f).SetSpeedBased().SetDelay(0.25f);
    RunTo(5);
    transform.SetLocalPosition({0.0f, 1.0f, 0.0f}); // measured after the delay: |1 - 0.25| / 0.25 = 3 s
    RunTo(15);
    EXPECT_NEAR(tween.Duration(), 3.0f, TOLERANCE);
    RunTo(15 + 90);
    // Halfway through the 180 frames the ease gives 0.75, and 0.75 of the distance 0.75 is taken
    // off the start value 1, leaving 0.4375.
    EXPECT_NEAR(transform.LocalPosition().y, 1.0f - 0.75f * 0.75f, TOLERANCE);
    RunTo(15 + 179);
    EXPECT_TRUE(tween.IsActive());
    RunTo(15 + 180);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(transform.LocalPosition().y, 0.25f);
}

TEST_F(TweenTest, KillLeavesTheTargetWhereItWasUnlessAskedToComplete)
{
    struct
    {
        int loops;
        LoopType type;
        int killFrame;
        bool complete;
        float xAfterKill;
        int completions;
    } const cases[] = {
        {1, LoopType::Restart, 30, false, 0.75f, 0},
        {1, LoopType::Restart, 30, true, 1.0f, 1},
        // An endless yoyo on its way back completes at the end of that leg: back at the start.
        {-1, LoopType::Yoyo, 90, true, 0.0f, 1},
    };
    for (const auto& row : cases) {
        FreshRuntime();
        Transform& transform = NewTransform();
        int completions = 0;
        Tween tween =
            Tweens::LocalMoveX(transform, 1.0f, 1.0f).SetLoops(row.loops, row.type).OnComplete([&] { ++completions; });
        RunTo(row.killFrame);
        tween.Kill(row.complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_NEAR(X(transform), row.xAfterKill, TOLERANCE) << row.complete;
        EXPECT_EQ(completions, row.completions);
        // Runs on for longer than what was left of the leg, so a tween that was still being
        // stepped would move the target or complete a second time.
        RunTo(row.killFrame + 60);
        EXPECT_NEAR(X(transform), row.xAfterKill, TOLERANCE) << "a killed tween stays still";
        EXPECT_EQ(completions, row.completions);
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextAdvanceNotInTheCall)
{
    struct
    {
        float delay;
        // A zero duration still needs one step, so without a delay it completes on frame 1. A
        // delay of 0.25 s is 15 frames, and the completion falls on the frame in which the delay
        // ends.
        int completionFrame;
    } const cases[] = {{0.0f, 1}, {0.25f, 15}};
    for (const auto& row : cases) {
        FreshRuntime();
        FakeGroup& group = GameObject::Create("Group").AddComponent<FakeGroup>();
        int64_t completedAt = 0;
        Tween tween =
            Tweens::Fade(group, 0.0f, 0.0f).SetDelay(row.delay).OnComplete([&] { completedAt = Time::FrameCount(); });
        // Checked before any frame has run: making the tween must neither write the target nor
        // call back, even though it has no time to wait for.
        EXPECT_EQ(group.alpha, 1.0f);
        EXPECT_EQ(completedAt, 0);
        EXPECT_TRUE(tween.IsActive());
        RunTo(row.completionFrame - 1);
        EXPECT_EQ(group.alpha, 1.0f);
        RunTo(row.completionFrame);
        EXPECT_EQ(group.alpha, 0.0f);
        EXPECT_EQ(completedAt, row.completionFrame);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, TweensFollowTheTimeScaleUnlessSetToUnscaledTime)
{
    struct
    {
        bool unscaled;
        int frame;
        float x;
        bool active;
    } const cases[] = {{false, 30, 0.8f, true},
                       {false, 37, 37 * 1.6f / 60.0f, true},
                       {false, 38, 1.0f, false},
                       {true, 30, 0.5f, true}};
    for (const auto& row : cases) {
        FreshRuntime();
        Time::SetTimeScale(1.6);
        Transform& transform = NewTransform();
        Tween tween = Tweens::LocalMoveX(transform, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(row.unscaled);
        RunTo(row.frame);
        EXPECT_NEAR(X(transform), row.x, TOLERANCE) << row.unscaled << " frame " << row.frame;
        EXPECT_EQ(tween.IsActive(), row.active);
    }
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsSilently)
{
    struct Case
    {
        const char* name;
        // A function and not a ready-made pair, because the objects have to be created after
        // FreshRuntime has replaced the runtime they live in.
        std::function<std::pair<Tween, Object*>()> make;
    };
    const Case cases[] = {
        {"component target",
         [] {
             FakeGroup& group = GameObject::Create("Group").AddComponent<FakeGroup>();
             return std::pair<Tween, Object*>(Tweens::Fade(group, 0.0f, 1.0f), &group);
         }},
        {"transform of a destroyed object",
         [] {
             GameObject& object = GameObject::Create("Moved");
             // The tween's target is the transform, but the victim handed back is the object that
             // owns it, so this row covers a target that goes away along with its owner.
             return std::pair<Tween, Object*>(Tweens::LocalMoveX(object.GetTransform(), 1.0f, 1.0f), &object);
         }},
    };
    for (const Case& row : cases) {
        FreshRuntime();
        auto [tween, victim] = row.make();
        int updates = 0;
        int completions = 0;
        tween.OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
        RunTo(10);
        // Destroyed between two frames, after ten updates. The next step has to notice this before
        // it writes to the target or calls back, so the count stays at 10.
        Object::DestroyImmediate(victim);
        Context().Frame();
        EXPECT_FALSE(tween.IsActive()) << row.name;
        EXPECT_EQ(updates, 10) << row.name;
        RunTo(90);
        EXPECT_EQ(updates, 10) << row.name;
        EXPECT_EQ(completions, 0) << row.name;
        EXPECT_EQ(tween_test::touchesAfterDestroy, 0) << row.name;
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty log.
        EXPECT_TRUE(Context().LogLines().empty()) << row.name << ": " << Context().LogLines().front();
    }
}

TEST_F(TweenTest, AFinishedTweensHandleStaysInactiveWhenItsRecordIsReused)
{
    Transform& transform = NewTransform();
    // A zero duration ends the tween in the very next frame, which frees its record before the
    // pool size is read.
    Tween first = Tweens::LocalMoveX(transform, 1.0f, 0.0f);
    Context().Frame();
    EXPECT_FALSE(first.IsActive());
    const size_t pool = TweenEngine::Instance().PoolSize();
    Tween second = Tweens::LocalMoveY(transform, 1.0f, 1.0f);
    EXPECT_EQ(TweenEngine::Instance().PoolSize(), pool) << "the finished tween's record is reused";
    // The old handle now refers to a record that belongs to another tween. Kill and Pause through
    // it must do nothing, or they would stop the second tween.
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Context().Frame();
    EXPECT_GT(transform.LocalPosition().y, 0.0f);
}

TEST_F(TweenTest, KillAndIsTweeningFindTweensByTheirTarget)
{
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Tweens::LocalMoveX(a, 1.0f, 1.0f);
    Tweens::Scale(a, 2.0f, 1.0f);
    Tween onB = Tweens::LocalMoveX(b, 1.0f, 1.0f);
    // A tween inside a sequence is reached through its sequence only.
    Sequence sequence = Tweens::NewSequence().Append(Tweens::LocalMoveY(a, 1.0f, 1.0f));
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Two tweens are counted, the move and the scale. The LocalMoveY on the same transform lives
    // in the sequence and is neither counted nor stopped.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(onB.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    // Gives the sequence itself a target. From here on a search by that transform finds it as one
    // item, whatever it contains.
    sequence.SetTarget(a);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_FALSE(sequence.IsActive());
    Context().Frame();
    // Everything aimed at this transform was killed before the first step, so neither its position
    // nor its scale has been written.
    EXPECT_EQ(a.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(a.LocalScale(), glm::vec3(1.0f));
    EXPECT_GT(X(b), 0.0f);
}

TEST_F(TweenTest, PausePlayAndRestart)
{
    Transform& transform = NewTransform();
    Tween tween = Tweens::LocalMoveX(transform, 1.0f, 1.0f).SetEase(Ease::Linear);
    RunTo(30);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    RunTo(60);
    EXPECT_NEAR(X(transform), 0.5f, TOLERANCE);
    tween.Play();
    // Paused time does not count: 30 frames before the pause and 15 after it make 45 of 60, which
    // is 0.75.
    RunTo(75);
    EXPECT_NEAR(X(transform), 0.75f, TOLERANCE);
    tween.Restart();
    EXPECT_EQ(X(transform), 0.0f) << "a restart puts the start value back at once";
    RunTo(105);
    EXPECT_NEAR(X(transform), 0.5f, TOLERANCE);
}

TEST_F(TweenTest, RestartWaitsOutTheDelayAgainUnlessToldNotTo)
{
    for (const bool includeDelay : {true, false}) {
        FreshRuntime();
        Transform& transform = NewTransform();
        int starts = 0;
        Tween tween =
            Tweens::LocalMoveX(transform, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { ++starts; });
        RunTo(45);
        EXPECT_NEAR(X(transform), 0.5f, TOLERANCE);
        tween.Restart(includeDelay);
        RunTo(60);
        // Fifteen frames after the restart, the delay of 15 frames has just been used up again and
        // the value is still 0. Without the delay the same frames have already moved it by 15/60.
        EXPECT_NEAR(X(transform), includeDelay ? 0.0f : 0.25f, TOLERANCE) << includeDelay;
        EXPECT_EQ(starts, 1) << "start values are read once";
    }
}

TEST_F(TweenTest, CallbacksRunInOrderAndACompletionMayStartTheNextTween)
{
    Transform& transform = NewTransform();
    std::vector<std::string> events;
    // Declared outside the callback, so that the handle of the follow-up tween can still be
    // checked once the callback has returned.
    Tween next;
    Tweens::LocalMoveX(transform, 1.0f, 2.0f / 60.0f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] {
            events.push_back("complete");
            next = Tweens::LocalMoveX(transform, 0.0f, 1.0f).SetEase(Ease::Linear);
        });
    Context().Frames(2);
    // The second frame is also the last, and it reports its update before the completion.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "complete"}));
    EXPECT_EQ(X(transform), 1.0f) << "a tween made during the tween step first advances in the next frame";
    Context().Frame();
    EXPECT_NEAR(X(transform), 1.0f - 1.0f / 60.0f, TOLERANCE);
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndOtherTweensCarryOn)
{
    Transform& transform = NewTransform();
    // Lasts a single frame, so its callback throws during the first step, ahead of the second
    // tween, which was made later.
    Tweens::LocalMoveX(transform, 1.0f, 1.0f / 60.0f).OnComplete([] { throw std::runtime_error("no such window"); });
    Tweens::LocalMoveY(transform, 1.0f, 1.0f);
    Context().Frames(2);
    EXPECT_TRUE(Context().LogContains("no such window"));
    EXPECT_GT(transform.LocalPosition().y, 0.0f);
}

} // namespace
