/*
 * Plays tween sequences frame by frame and compares the animated values with ones worked out by
 * hand. A test builds a sequence by chaining calls, which only lay out a timeline; values change
 * and callbacks run later, as frames pass. Sixty frames make one second, so 0.25 s is frame 15,
 * and the tables of expected values rely on that. Their rows must be in rising frame order,
 * because the clock only moves forward. The later tests cover nesting, pausing, restarting,
 * killing and the loss of a target.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using tween_test::FakeGroup;

namespace {

constexpr float TOLERANCE = 1e-5f;

// Tweens given no ease are expected to follow this curve, and restating it here keeps the expected
// values independent of the engine's Easing. OutQuad(0.4) = 1 - 0.6 * 0.6 = 0.64.
float OutQuad(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

class SequenceTest : public ::testing::Test
{
protected:
    // The counter is shared by the tests, so it is cleared before each one.
    void SetUp() override { tween_test::touchesAfterDestroy = 0; }
    Transform& NewTransform(const char* name = "Tweened") { return GameObject::Create(name).GetTransform(); }
    // The target is an absolute frame number, not a number of frames to add; if it is already
    // reached, nothing runs.
    void RunTo(int64_t frame)
    {
        while (Time::FrameCount() < frame)
            context.Frame();
    }
    static Tween Linear(Tween tween) { return tween.SetEase(Ease::Linear); }

    testing_support::SceneTestContext context;
};

TEST_F(SequenceTest, TwoScaleStepsSwellTo125ThenShrinkToNothing)
{
    Transform& button = NewTransform("Button");
    int64_t completedAt = 0;
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::Scale(button, 1.25f, 0.25f))
                            .Append(Tweens::Scale(button, 0.0f, 0.25f))
                            .OnComplete([&] { completedAt = Time::FrameCount(); });
    // Each step lasts 15 frames. Frame 6 is 0.4 of the first, giving 1 + 0.25 * 0.64 = 1.16; frame
    // 21 is 0.4 of the second, giving 1.25 * 0.36 = 0.45.
    struct
    {
        int frame;
        float scale;
    } const expected[] = {{6, 1.0f + 0.25f * OutQuad(0.4f)},
                          {15, 1.25f},
                          {21, 1.25f * (1.0f - OutQuad(0.4f))}, // the second step starts from 1.25
                          {29, 1.25f * (1.0f - OutQuad(14.0f / 15.0f))},
                          {30, 0.0f}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        EXPECT_NEAR(button.LocalScale().x, row.scale, TOLERANCE) << "frame " << row.frame;
    }
    EXPECT_EQ(button.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(completedAt, 30);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, JoinStartsWithTheLastAppendedAndInsertAtItsTime)
{
    Transform& transform = NewTransform();
    // X runs from 0 to 0.5 s with Y joined at 0, Z follows from 0.5 to 1 s, and the scale takes
    // 0.25 to 0.5 s. The joined and inserted tweens end before Z does, so the length stays 1 s. At
    // frame 24, or 0.4 s, the scale is 0.15 / 0.25 = 0.6 done, which gives 1.6.
    Sequence sequence = Tweens::NewSequence()
                            .Append(Linear(Tweens::LocalMoveX(transform, 1.0f, 0.5f)))
                            .Join(Linear(Tweens::LocalMoveY(transform, 1.0f, 0.25f)))
                            .Append(Linear(Tweens::LocalMoveZ(transform, 1.0f, 0.5f)))
                            .Insert(0.25f, Linear(Tweens::Scale(transform, 2.0f, 0.25f)));
    EXPECT_NEAR(sequence.Duration(), 1.0f, TOLERANCE);
    struct
    {
        int frame;
        glm::vec3 position;
        float scale;
    } const expected[] = {{15, {0.5f, 1.0f, 0.0f}, 1.0f},
                          {24, {0.8f, 1.0f, 0.0f}, 1.6f},
                          {30, {1.0f, 1.0f, 0.0f}, 2.0f},
                          {45, {1.0f, 1.0f, 0.5f}, 2.0f},
                          {60, {1.0f, 1.0f, 1.0f}, 2.0f}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(transform.LocalPosition()[axis], row.position[axis], TOLERANCE)
                << "frame " << row.frame << " axis " << axis;
        EXPECT_NEAR(transform.LocalScale().x, row.scale, TOLERANCE) << "frame " << row.frame;
    }
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, CallbacksRunWhenThePlayheadReachesThem)
{
    std::vector<std::pair<std::string, int64_t>> calls;
    // The text is captured by value because the callback runs after note has returned; calls is
    // captured by reference so that the callbacks fill one list.
    auto note = [&](std::string what) { return [&calls, what] { calls.emplace_back(what, Time::FrameCount()); }; };
    Tweens::NewSequence()
        .AppendCallback(note("at 0"))
        .AppendInterval(0.5f)
        .AppendCallback(note("at 0.5"))
        .InsertCallback(0.25f, note("at 0.25"))
        .OnComplete(note("complete"));
    EXPECT_TRUE(calls.empty()) << "nothing runs inside the call that builds the sequence";
    RunTo(60);
    // The callback inserted last comes second, since order follows the timeline and not the
    // building calls. The one at 0 waits for the first frame, and the one at the very end runs
    // before completion in the same frame.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"at 0", 1}, {"at 0.25", 15}, {"at 0.5", 30}, {"complete", 30}};
    EXPECT_EQ(calls, expected);
}

TEST_F(SequenceTest, ASequenceRunsInLinearTimeUnlessGivenAnEase)
{
    Transform& plain = NewTransform("Plain");
    Transform& eased = NewTransform("Eased");
    Tweens::NewSequence().Append(Linear(Tweens::LocalMoveX(plain, 1.0f, 1.0f)));
    // An ease on the sequence bends its playhead: half-way, OutQuad gives 0.75, so the linear move
    // inside is shown as at 0.75 s.
    Tweens::NewSequence().Append(Linear(Tweens::LocalMoveX(eased, 1.0f, 1.0f))).SetEase(Ease::OutQuad);
    RunTo(30);
    EXPECT_NEAR(plain.LocalPosition().x, 0.5f, TOLERANCE);
    EXPECT_NEAR(eased.LocalPosition().x, 0.75f, TOLERANCE);
}

TEST_F(SequenceTest, TheSequenceOwnsItsTweens)
{
    Transform& transform = NewTransform();
    Tween move = Linear(Tweens::LocalMoveX(transform, 1.0f, 1.0f));
    Sequence sequence = Tweens::NewSequence().Append(move);
    RunTo(15);
    // Pausing at frame 15 freezes the move at 0.25; if the engine also advanced the tween by
    // itself, frame 30 would show more.
    sequence.Pause();
    RunTo(30);
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, TOLERANCE) << "the engine does not advance a nested tween";
    move.Kill();
    EXPECT_TRUE(move.IsActive()) << "a nested tween is controlled by its sequence";
    EXPECT_TRUE(context.LogContains("controlled by its sequence"));
    sequence.Kill();
    EXPECT_FALSE(move.IsActive());
    // Play must not revive a killed sequence, so the value stays put for the remaining frames.
    sequence.Play();
    RunTo(60);
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, TOLERANCE);
}

TEST_F(SequenceTest, EndlessRestartLoopsReplayFromTheStartValues)
{
    FakeGroup& group = GameObject::Create("Hand").AddComponent<FakeGroup>();
    group.alpha = 0.0f;
    int cycles = 0;
    Tweens::NewSequence()
        .Append(Linear(Tweens::Fade(group, 1.0f, 0.25f)))
        .AppendInterval(0.25f)
        .AppendCallback([&] { ++cycles; })
        .SetLoops(-1);
    // A cycle is 30 frames, and the frame on the boundary already shows the start of the next: at
    // frame 30 the callback has run once and alpha is back to 0. Frame 36 is 6 of 15 frames into
    // the next fade, hence 0.4.
    struct
    {
        int frame;
        float alpha;
        int cycles;
    } const expected[] = {{15, 1.0f, 0}, {29, 1.0f, 0}, {30, 0.0f, 1}, {36, 0.4f, 1}, {45, 1.0f, 1}, {120, 0.0f, 4}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        EXPECT_NEAR(group.alpha, row.alpha, TOLERANCE) << "frame " << row.frame;
        EXPECT_EQ(cycles, row.cycles) << "frame " << row.frame;
    }
}

TEST_F(SequenceTest, YoyoSequencesPlayBackwards)
{
    Transform& transform = NewTransform();
    bool completed = false;
    Tweens::NewSequence()
        .Append(Linear(Tweens::LocalMoveX(transform, 1.0f, 0.25f)))
        .Append(Linear(Tweens::LocalMoveY(transform, 1.0f, 0.25f)))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { completed = true; });
    // The second loop runs the timeline in reverse, so Y goes back before X. Frame 36 is 6 frames
    // into Y's return, 1 - 6 / 15 = 0.6; frame 54 is 9 frames into X's, 1 - 9 / 15 = 0.4.
    struct
    {
        int frame;
        float x, y;
    } const expected[] = {{30, 1.0f, 1.0f}, {36, 1.0f, 0.6f}, {45, 1.0f, 0.0f}, {54, 0.4f, 0.0f}, {60, 0.0f, 0.0f}};
    for (const auto& row : expected) {
        RunTo(row.frame);
        EXPECT_NEAR(transform.LocalPosition().x, row.x, TOLERANCE) << "frame " << row.frame;
        EXPECT_NEAR(transform.LocalPosition().y, row.y, TOLERANCE) << "frame " << row.frame;
    }
    EXPECT_TRUE(completed);
}

// Coins fly in parallel, each its own sequence with a delay, joined into one flight.
TEST_F(SequenceTest, NestedSequencesCompleteOnTheirOwnAndTheirOwnerWhenTheLastDoes)
{
    const float delays[] = {0.0f, 0.1f, 0.25f};
    Transform& counter = NewTransform("Counter");
    counter.SetPosition({0.0f, 10.0f, 0.0f});
    std::vector<Transform*> coins;
    std::vector<int64_t> arrivedAt;
    int64_t flightDoneAt = 0;
    Sequence flight = Tweens::NewSequence();
    // Nothing is appended to the flight, so the joined coins all start at 0 and each delay lives
    // in the coin's own leading interval. The move joins the scale after that interval, and being
    // longer it sets the end: 36 frames plus 0, 6 or 15 gives arrivals at 36, 42 and 51.
    for (float delay : delays) {
        Transform& coin = NewTransform("Coin");
        coin.SetLocalScale(glm::vec3(0.0f));
        coins.push_back(&coin);
        Sequence own = Tweens::NewSequence()
                           .AppendInterval(delay)
                           .Append(Tweens::Scale(coin, 1.0f, 0.2f).SetEase(Ease::OutCirc))
                           .Join(Tweens::Move(coin, counter.Position(), 0.6f).SetEase(Ease::InBack))
                           .OnComplete([&] { arrivedAt.push_back(Time::FrameCount()); });
        flight.Join(own);
    }
    flight.OnComplete([&] { flightDoneAt = Time::FrameCount(); });
    RunTo(12);
    EXPECT_EQ(coins[0]->LocalScale().x, 1.0f);
    EXPECT_EQ(coins[2]->LocalScale().x, 0.0f) << "the last coin is still waiting";
    RunTo(60);
    EXPECT_EQ(arrivedAt, (std::vector<int64_t>{36, 42, 51}));
    EXPECT_EQ(flightDoneAt, 51);
    for (Transform* coin : coins)
        EXPECT_NEAR(glm::length(coin->Position() - counter.Position()), 0.0f, TOLERANCE);
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesIsSkippedAndTheSequenceCarriesOn)
{
    FakeGroup& doomed = GameObject::Create("Doomed").AddComponent<FakeGroup>();
    Transform& survivor = NewTransform("Survivor");
    bool completed = false;
    Tweens::NewSequence()
        .Append(Linear(Tweens::Fade(doomed, 0.0f, 0.5f)))
        .Join(Linear(Tweens::LocalMoveX(survivor, 1.0f, 1.0f)))
        .OnComplete([&] { completed = true; });
    RunTo(10);
    // This falls in the middle of the fade, which must write nothing more, while the joined move
    // still runs to its end and completion still fires.
    Object::DestroyImmediate(&doomed);
    RunTo(60);
    EXPECT_EQ(tween_test::touchesAfterDestroy, 0);
    EXPECT_EQ(survivor.LocalPosition().x, 1.0f);
    EXPECT_TRUE(completed);
}

TEST_F(SequenceTest, RestartAfterPauseReplaysFromTheBeginning)
{
    FakeGroup& hand = GameObject::Create("Hand").AddComponent<FakeGroup>();
    Transform& handTransform = hand.GetTransform();
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::Fade(hand, 0.0f, 0.0f))
                            .Append(Tweens::Move(handTransform, {5.0f, 0.0f, 0.0f}, 0.0f))
                            .Append(Linear(Tweens::Fade(hand, 1.0f, 0.5f)))
                            .SetLoops(-1);
    RunTo(15);
    EXPECT_NEAR(hand.alpha, 0.5f, TOLERANCE);
    sequence.Pause();
    // Both values are disturbed during the pause, so only a replay of the two zero-length steps
    // can put them right. Restart also sets the sequence running again: one frame later the fade
    // is 1 of 30 frames in, so alpha is 1/30, where a start from 0.3 would give more.
    hand.alpha = 0.3f;
    handTransform.SetPosition({0.0f, 0.0f, 0.0f});
    sequence.Restart();
    RunTo(16);
    EXPECT_NEAR(handTransform.Position().x, 5.0f, TOLERANCE) << "the jump replays";
    EXPECT_NEAR(hand.alpha, 1.0f / 30.0f, TOLERANCE) << "the instant fade replays, then the fade in";
}

TEST_F(SequenceTest, OnlyNewTweensJoinAndOnlyUnstartedSequencesGrow)
{
    Transform& transform = NewTransform();
    Tween started = Tweens::LocalMoveX(transform, 1.0f, 1.0f);
    Sequence first = Tweens::NewSequence().AppendInterval(1.0f);
    // One frame starts both the lone tween and the first sequence, so extending that sequence and
    // nesting that tween are both refused with a log message.
    RunTo(1);
    first.Append(Tweens::LocalMoveY(transform, 1.0f, 1.0f));
    EXPECT_TRUE(context.LogContains("cannot change once it has started"));
    Sequence second = Tweens::NewSequence().Append(started);
    EXPECT_TRUE(context.LogContains("Only a new tween"));
    EXPECT_NEAR(second.Duration(), 0.0f, TOLERANCE);
    // A tween can have one owner: the first sequence takes it and lasts 1 s, while the second
    // refuses it and stays empty.
    Tween shared = Tweens::LocalMoveZ(transform, 1.0f, 1.0f);
    Sequence a = Tweens::NewSequence().Append(shared);
    Sequence b = Tweens::NewSequence().Append(shared);
    EXPECT_NEAR(a.Duration(), 1.0f, TOLERANCE);
    EXPECT_NEAR(b.Duration(), 0.0f, TOLERANCE);
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryTweenAndCallback)
{
    Transform& transform = NewTransform();
    std::vector<std::string> calls;
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::LocalMoveX(transform, 1.0f, 0.5f))
                            .AppendCallback([&] { calls.push_back("callback"); })
                            .Append(Tweens::LocalMoveY(transform, 1.0f, 0.5f))
                            .OnComplete([&] { calls.push_back("complete"); });
    RunTo(10);
    // At frame 10 the X move is under way and the Y move has not begun; completing still carries
    // both to their ends and runs the pending callback before OnComplete.
    sequence.Kill(true);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

} // namespace
