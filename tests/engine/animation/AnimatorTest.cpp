/*
 * Plays small controllers frame by frame and checks states, parameters, poses and events. Most
 * tests build a rig with one of the fixture's helpers or an inline controller, set parameters,
 * step the context and then read the state names and the bones' local transforms. The clips hold
 * constant or linear values, so the expected pose at a given time can be worked out by hand.
 * Parameters set between steps take effect in the next one, and that same step also advances the
 * new state and writes its pose.
 */
#include "AnimationTestSupport.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace animation_test;

namespace {

// One step is 1/60 s: the fade tests below count 15 steps as half of a 0.5 s fade.
constexpr double FRAME = testing_support::SceneTestContext::FRAME;

// The helpers add the clips before the controller, which would be refused if it named a clip the
// library lacks.
class AnimatorTest : public AnimationTest
{
protected:
    // Idle holds Arm at y 0, Attack (0.5 s, once) at y 1 with a Ping at its start; any state goes to Attack on
    // the trigger (also from Attack itself), and Attack returns to Idle at its end.
    Animator& AttackRig()
    {
        Library().AddClip("test/Idle.clip.json", HoldClip("Arm", {0, 0, 0}));
        // Not looping, so the state has an end to leave at. Exit time is a fraction of the clip:
        // 1.0 of 0.5 s is 0.5 s, or 30 steps.
        Json attack = HoldClip("Arm", {0, 1, 0}, nullptr, 0.5f, false);
        attack["events"] = Json::array({{{"time", 0.0}, {"function", "Ping"}}});
        Library().AddClip("test/Attack.clip.json", attack);
        Json controller = {
            {"parameters", {{{"name", "Attack"}, {"type", "trigger"}}}},
            {"layers",
             {{{"name", "Base"},
               {"states",
                {{{"name", "Idle"}, {"clip", "test/Idle.clip.json"}},
                 {{"name", "Attack"}, {"clip", "test/Attack.clip.json"}}}},
               {"transitions",
                {{{"from", "Any"}, {"to", "Attack"}, {"toSelf", true}, {"conditions", {{{"parameter", "Attack"}}}}},
                 {{"from", "Attack"}, {"to", "Idle"}, {"exitTime", 1.0}}}}}}}};
        GameObject& rig = MakeRig({"Arm"});
        return Animate(rig, controller);
    }

    // Idle and Run switched by the bool "Run"; "Win" leaves only from Idle. Idle holds Arm at y 0 and no turn,
    // Run at y 1 turned 90 degrees about x, Win at y 2.
    Animator& RunRig(float fade = 0.0f)
    {
        // Idle and Run both have rotation keys, so a fade between them has a turn to blend at
        // either end.
        Library().AddClip("test/Idle.clip.json", HoldClip("Arm", {0, 0, 0}, {0, 0, 0}));
        Library().AddClip("test/Run.clip.json", HoldClip("Arm", {0, 1, 0}, {90, 0, 0}));
        Library().AddClip("test/Win.clip.json", HoldClip("Arm", {0, 2, 0}));
        // `fade` is the duration of both Run transitions, and 0 switches within a single step. The
        // one to Win has no duration and so cuts at once.
        Json controller = {
            {"parameters", {{{"name", "Run"}, {"type", "bool"}}, {{"name", "Win"}, {"type", "trigger"}}}},
            {"layers",
             {{{"name", "Base"},
               {"states",
                {{{"name", "Idle"}, {"clip", "test/Idle.clip.json"}},
                 {{"name", "Run"}, {"clip", "test/Run.clip.json"}},
                 {{"name", "Win"}, {"clip", "test/Win.clip.json"}}}},
               {"transitions",
                {{{"from", "Idle"},
                  {"to", "Run"},
                  {"duration", fade},
                  {"conditions", {{{"parameter", "Run"}, {"is", true}}}}},
                 {{"from", "Run"},
                  {"to", "Idle"},
                  {"duration", fade},
                  {"conditions", {{{"parameter", "Run"}, {"is", false}}}}},
                 {{"from", "Idle"}, {"to", "Win"}, {"conditions", {{{"parameter", "Win"}}}}}}}}}}};
        GameObject& rig = MakeRig({"Arm"});
        return Animate(rig, controller);
    }

    // Reads the bone itself, so it shows the pose last written rather than what the animator's
    // state would imply.
    float ArmY(Animator& animator) { return Bone(animator.GetGameObject(), "Arm").LocalPosition().y; }
};

// The trigger is consumed by the step that takes the transition, and that step already shows
// Attack's pose.
TEST_F(AnimatorTest, TriggerStartsItsTransitionOnceAndIsConsumed)
{
    Animator& animator = AttackRig();
    context.Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_FLOAT_EQ(ArmY(animator), 1.0f);

    // Self-transitions are allowed here, so a trigger left set would restart the attack every frame.
    context.Frames(10);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    // One step to enter plus 10 more makes 11; an attack restarted on each step would stand at 1.
    EXPECT_NEAR(animator.StateTime(), 11 * FRAME, 1e-9);

    // A further second takes Attack well past its end at 0.5 s, so the exit transition has
    // returned to Idle.
    context.RunSeconds(1.0);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(ArmY(animator), 0.0f);
    // The event at time 0 fires on entry, and a clip that does not loop does not pass it again.
    EXPECT_EQ(Recorder(animator.GetGameObject()).Count("Ping"), 1u);
}

// A trigger is not dropped at the end of a frame. It waits until the layer is in a state with a
// transition that tests it.
TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTestsItAndResetClearsIt)
{
    Animator& animator = RunRig();
    animator.SetBool("Run", true);
    context.Frame();
    // Fatal, because the rest of the test means nothing unless Run is the current state.
    ASSERT_EQ(animator.CurrentStateName(), "Run");

    animator.SetTrigger("Win"); // only Idle leaves on Win
    context.Frames(20);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_TRUE(animator.IsTriggerSet("Win"));

    animator.SetBool("Run", false);
    context.Frames(2); // Run -> Idle, then Idle -> Win
    EXPECT_EQ(animator.CurrentStateName(), "Win");
    EXPECT_FALSE(animator.IsTriggerSet("Win"));
    EXPECT_FLOAT_EQ(ArmY(animator), 2.0f);
}

// Has the same course as the test above, where the pending trigger reached Win within two steps of
// leaving Run. Staying in Idle for five therefore shows that the reset removed it.
TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger)
{
    Animator& animator = RunRig();
    animator.SetBool("Run", true);
    context.Frame();
    animator.SetTrigger("Win");
    animator.ResetTrigger("Win");
    animator.SetBool("Run", false);
    context.Frames(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolTransitionsBothWays)
{
    Animator& animator = RunRig();
    // The second round starts from an Idle that was reached by a transition, not from the initial
    // state.
    for (int round = 0; round < 2; ++round) {
        animator.SetBool("Run", true);
        EXPECT_TRUE(animator.GetBool("Run"));
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Run");
        EXPECT_FLOAT_EQ(ArmY(animator), 1.0f);
        context.Frames(5);
        EXPECT_EQ(animator.CurrentStateName(), "Run") << "a held bool does not re-enter its state";
        // Six steps in the state, the entering one included; entering again would set the count
        // back.
        EXPECT_NEAR(animator.StateTime(), 6 * FRAME, 1e-9);

        animator.SetBool("Run", false);
        EXPECT_FALSE(animator.GetBool("Run"));
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Idle");
        EXPECT_FLOAT_EQ(ArmY(animator), 0.0f);
    }
}

TEST_F(AnimatorTest, FloatConditionsCompareStrictlyWithTheirThresholds)
{
    Library().AddClip("test/Idle.clip.json", HoldClip("Arm", {0, 0, 0}));
    Library().AddClip("test/Run.clip.json", HoldClip("Arm", {0, 1, 0}));
    // The two thresholds leave a band from 0.1 to 0.5 in which neither transition applies, so the
    // state depends on where the value came from.
    Json controller = {
        {"parameters", {{{"name", "Speed"}, {"type", "float"}, {"default", 0.25}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Idle"}, {"clip", "test/Idle.clip.json"}}, {{"name", "Run"}, {"clip", "test/Run.clip.json"}}}},
           {"transitions",
            {{{"from", "Idle"}, {"to", "Run"}, {"conditions", {{{"parameter", "Speed"}, {"greater", 0.5}}}}},
             {{"from", "Run"}, {"to", "Idle"}, {"conditions", {{{"parameter", "Speed"}, {"less", 0.1}}}}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm"}), controller);
    // The default is readable before the first step, and at 0.25 it lies inside the band, so the
    // rig starts and stays in Idle.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    struct Step
    {
        float speed;
        const char* state;
    };
    // The order matters, as each step goes on from the state the last one left. 0.5 is not above
    // 0.5 and stays in Idle, 0.51 goes to Run, 0.1 is not below 0.1 and stays there, 0.3 is inside
    // the band, and 0.09 returns to Idle.
    for (Step step :
         {Step{0.5f, "Idle"}, Step{0.51f, "Run"}, Step{0.1f, "Run"}, Step{0.3f, "Run"}, Step{0.09f, "Idle"}}) {
        animator.SetFloat("Speed", step.speed);
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), step.state) << step.speed;
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoPoses)
{
    Animator& animator = RunRig(0.5f);
    // Lets Idle play for one step first, so the fade starts from a pose that has been written.
    context.Frame();
    Transform& arm = Bone(animator.GetGameObject(), "Arm");
    animator.SetBool("Run", true);
    for (int frame = 1; frame <= 15; ++frame) {
        context.Frame();
        ASSERT_TRUE(animator.IsInTransition());
        // The target counts as the current state from the first step of the fade, and the source
        // is the previous state until the fade ends.
        EXPECT_EQ(animator.CurrentStateName(), "Run");
        EXPECT_EQ(animator.PreviousStateName(), "Idle");
        const float progress = animator.TransitionProgress();
        // The step that starts the fade also advances it: step 1 gives 1/30, step 3 gives 0.1 and
        // step 15 gives 0.5.
        EXPECT_NEAR(progress, frame * FRAME / 0.5, 1e-5);
        // Arm is at y 0 in Idle and y 1 in Run, so its height equals the progress.
        EXPECT_NEAR(arm.LocalPosition().y, progress, 1e-5);
    }
    // Halfway the rotation is halfway too.
    EXPECT_NEAR(AngleDegrees(arm.LocalRotation(), glm::quat(1, 0, 0, 0)), 45.0f, 0.05f);

    // With the 15 steps above this makes 30, the whole 0.5 s, after which there is no previous
    // state any more.
    context.Frames(15);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.PreviousStateName(), "");
    EXPECT_FLOAT_EQ(arm.LocalPosition().y, 1.0f);
    EXPECT_NEAR(AngleDegrees(arm.LocalRotation(), Transform::QuatFromEuler({90, 0, 0})), 0.0f, 0.05f);
}

// A fade broken off halfway must start the next one from the blended pose. Starting from Run's
// full pose would make the arm jump.
TEST_F(AnimatorTest, InterruptedCrossFadeContinuesFromThePoseOnScreen)
{
    Animator& animator = RunRig(0.5f);
    animator.SetBool("Run", true);
    context.Frames(15); // halfway from Idle (y 0) to Run (y 1)
    const float before = ArmY(animator);
    ASSERT_NEAR(before, 0.5f, 1e-5);

    animator.SetBool("Run", false); // back to Idle from mid-fade
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The first step of the new fade covers 1/30 of the way from 0.5 to 0, giving about 0.483.
    // Fading from Run's own y of 1 would give about 0.967.
    EXPECT_NEAR(ArmY(animator), before * (1.0 - FRAME / 0.5), 1e-5) << "no jump when a fade is interrupted";
    // Longer than the 0.5 s fade, so the arm has come to rest in Idle's pose.
    context.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(ArmY(animator), 0.0f);
}

// An exit time on a looping clip recurs in each cycle, and a condition met after that point waits
// for the next one.
TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForThatPointOfTheCycle)
{
    Library().AddClip("test/Loop.clip.json", HoldClip("Arm", {0, 1, 0}));
    Library().AddClip("test/Idle.clip.json", HoldClip("Arm", {0, 0, 0}));
    Json controller = {
        {"parameters", {{{"name", "Stop"}, {"type", "trigger"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Loop"}, {"clip", "test/Loop.clip.json"}}, {{"name", "Idle"}, {"clip", "test/Idle.clip.json"}}}},
           {"transitions",
            {{{"from", "Loop"}, {"to", "Idle"}, {"exitTime", 0.5}, {"conditions", {{{"parameter", "Stop"}}}}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm"}), controller);
    // The loop is 1 s long and its exit point lies at 0.5 s. At 0.6 s that has just been missed,
    // so the next chance is at 1.5 s.
    context.RunSeconds(0.6);
    animator.SetTrigger("Stop");
    // The time limit ends the loop if the transition is never taken, and the checks after it then
    // fail instead of the test hanging.
    while (animator.CurrentStateName() == "Loop" && Time::CurrentTime() < 3.0) {
        EXPECT_TRUE(animator.IsTriggerSet("Stop"));
        context.Frame();
    }
    // Taken at the start of the step after the one that crossed the cycle's midpoint again, at 1.5 s.
    EXPECT_GT(Time::CurrentTime(), 1.5 + FRAME - 1e-9);
    // The accepted range is about 1.517 to 1.533 s, with a tiny margin for rounding in the summed
    // time.
    EXPECT_LT(Time::CurrentTime(), 1.5 + 2 * FRAME + 1e-9);
}

// An override layer replaces the pose below it in proportion to its weight, and only on the bones
// its mask covers.
TEST_F(AnimatorTest, OverrideLayerWeightAndMask)
{
    Library().AddClip("test/Base.clip.json", {{"length", 1.0},
                                              {"loop", true},
                                              {"curves",
                                               {{{"bone", "Arm"}, {"rotation", {{0, 0, 0, 0}, {1, 0, 0, 0}}}},
                                                {{"bone", "Arm/Hand"}, {"rotation", {{0, 0, 0, 0}, {1, 0, 0, 0}}}},
                                                {{"bone", "Leg"}, {"rotation", {{0, 0, 0, 0}, {1, 0, 0, 0}}}}}}});
    // The angles differ per bone, so a mix-up would show. Leg is turned by 60 degrees only to
    // prove that the mask keeps that turn out.
    Library().AddClip("test/Punch.clip.json", {{"length", 1.0},
                                               {"loop", true},
                                               {"curves",
                                                {{{"bone", "Arm"}, {"rotation", {{0, 90, 0, 0}, {1, 90, 0, 0}}}},
                                                 {{"bone", "Arm/Hand"}, {"rotation", {{0, 0, 0, 40}, {1, 0, 0, 40}}}},
                                                 {{"bone", "Leg"}, {"rotation", {{0, 0, 60, 0}, {1, 0, 60, 0}}}}}}});
    // The upper layer starts at weight 0 and its mask names Arm alone; Arm/Hand is included
    // through its parent.
    Json controller = {{"layers",
                        {{{"name", "Base"}, {"states", {{{"name", "Run"}, {"clip", "test/Base.clip.json"}}}}},
                         {{"name", "AttackLayer"},
                          {"weight", 0.0},
                          {"mask", {"Arm"}},
                          {"states", {{{"name", "Punch"}, {"clip", "test/Punch.clip.json"}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm", "Arm/Hand", "Leg"}), controller);
    GameObject& rig = animator.GetGameObject();
    const int layer = animator.GetLayerIndex("AttackLayer");
    ASSERT_EQ(layer, 1);
    // An unknown name gives -1, which is no valid layer index.
    EXPECT_EQ(animator.GetLayerIndex("Missing"), -1);

    struct Case
    {
        float weight;
        float arm;
        float hand;
    };
    // At weight 0.5 the arm turns half of 90 degrees and the hand half of 40. The last case asks
    // for 3 and gets the result of 1, because weights are clamped.
    for (Case c :
         {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 90.0f, 40.0f}, Case{0.5f, 45.0f, 20.0f}, Case{3.0f, 90.0f, 40.0f}}) {
        animator.SetLayerWeight(layer, c.weight);
        context.Frame();
        EXPECT_FLOAT_EQ(animator.GetLayerWeight(layer), std::min(c.weight, 1.0f));
        EXPECT_NEAR(AngleDegrees(Bone(rig, "Arm").LocalRotation(), glm::quat(1, 0, 0, 0)), c.arm, 0.05f) << c.weight;
        EXPECT_NEAR(AngleDegrees(Bone(rig, "Arm/Hand").LocalRotation(), glm::quat(1, 0, 0, 0)), c.hand, 0.05f)
            << "a mask path covers the bones below it";
        EXPECT_NEAR(AngleDegrees(Bone(rig, "Leg").LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f)
            << "bones outside the mask keep the base pose";
    }
}

// An additive layer contributes the difference between the clip's current pose and its first
// frame, scaled by the weight, on top of the pose below.
TEST_F(AnimatorTest, AdditiveLayerAddsTheChangeFromItsFirstFrame)
{
    Library().AddClip("test/Base.clip.json", HoldClip("Arm", {0, 1, 0}, {30, 0, 0}));
    // From 0.1 s on the clip differs from its first key by 20 degrees about x and 0.5 in y. The
    // offset of 5 on each axis is in both keys and must cancel out.
    Library().AddClip("test/Nod.clip.json", {{"length", 1.0},
                                             {"curves",
                                              {{{"bone", "Arm"},
                                                {"interpolation", "linear"},
                                                {"rotation", {{0, 10, 0, 0}, {0.1, 30, 0, 0}, {1, 30, 0, 0}}},
                                                {"position", {{0, 5, 5, 5}, {0.1, 5, 5.5, 5}, {1, 5, 5.5, 5}}}}}}});
    Json controller = {{"layers",
                        {{{"name", "Base"}, {"states", {{{"name", "Idle"}, {"clip", "test/Base.clip.json"}}}}},
                         {{"name", "Nod"},
                          {"blending", "additive"},
                          {"weight", 0.5},
                          {"states", {{{"name", "Nod"}, {"clip", "test/Nod.clip.json"}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm"}), controller);
    // Well past the key at 0.1 s, where the values no longer change, so the exact step does not
    // matter.
    context.RunSeconds(0.5);
    Transform& arm = Bone(animator.GetGameObject(), "Arm");
    // At weight 0.5 half the change is added: 30 + 10 = 40 degrees, and in y 1 + 0.25 = 1.25.
    EXPECT_NEAR(AngleDegrees(arm.LocalRotation(), Transform::QuatFromEuler({40, 0, 0})), 0.0f, 0.05f);
    EXPECT_NEAR(arm.LocalPosition().y, 1.25f, 1e-5);
    animator.SetLayerWeight(1, 1.0f);
    context.Frame();
    // At full weight the whole change is added: 30 + 20 = 50 degrees, and in y 1 + 0.5 = 1.5.
    EXPECT_NEAR(AngleDegrees(arm.LocalRotation(), Transform::QuatFromEuler({50, 0, 0})), 0.0f, 0.05f);
    EXPECT_NEAR(arm.LocalPosition().y, 1.5f, 1e-5);
}

TEST_F(AnimatorTest, BonesNoClipAnimatesRightNowRestInTheirStartingPose)
{
    // Each clip moves a bone the other leaves alone, so a change of state leaves Arm without a
    // curve.
    Library().AddClip("test/A.clip.json", HoldClip("Arm", {0, 1, 0}));
    Library().AddClip("test/B.clip.json", HoldClip("Leg", {0, 2, 0}));
    Json controller = {
        {"parameters", {{{"name", "Go"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states", {{{"name", "A"}, {"clip", "test/A.clip.json"}}, {{"name", "B"}, {"clip", "test/B.clip.json"}}}},
           {"transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Go"}, {"is", true}}}}}}}}}}};
    GameObject& rig = MakeRig({"Arm", "Leg"});
    // Done before the animator is added, so this is the starting pose it returns to. Being off the
    // origin, it can be told from a reset to zero.
    Bone(rig, "Arm").SetLocalPosition({0.5f, 0.0f, 0.0f});
    Animator& animator = Animate(rig, controller);
    context.Frame();
    EXPECT_EQ(Bone(rig, "Arm").LocalPosition(), glm::vec3(0, 1, 0));
    animator.SetBool("Go", true);
    context.Frame();
    // B has no curve for Arm, so the arm goes back to its starting place instead of keeping A's
    // height of 1.
    EXPECT_EQ(Bone(rig, "Arm").LocalPosition(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(Bone(rig, "Leg").LocalPosition(), glm::vec3(0, 2, 0));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesItsPoseAndFiresNothing)
{
    // The event comes round at 0.25, 0.75, 1.25 and 1.75 s of play time, which the counts below
    // rely on.
    Library().AddClip("test/Swing.clip.json",
                      {{"length", 0.5},
                       {"loop", true},
                       {"interpolation", "linear"},
                       {"curves", {{{"bone", "Arm"}, {"position", {{0, 0, 0, 0}, {0.25, 0, 1, 0}, {0.5, 0, 0, 0}}}}}},
                       {"events", {{{"time", 0.25}, {"function", "Ping"}}}}});
    Json controller = {
        {"layers", {{{"name", "Base"}, {"states", {{{"name", "Swing"}, {"clip", "test/Swing.clip.json"}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm"}), controller);
    EventRecorder& recorder = Recorder(animator.GetGameObject());
    // Stops after two events, about 0.1 s into the third cycle. The arm is then rising at y 0.4,
    // so movement while disabled would be seen.
    context.RunSeconds(1.1);
    ASSERT_EQ(recorder.Count("Ping"), 2u);

    animator.SetEnabled(false);
    const glm::vec3 frozen = Bone(animator.GetGameObject(), "Arm").LocalPosition();
    const double stateTime = animator.StateTime();
    // Long enough for four more events if the animator were still playing.
    context.RunSeconds(2.0);
    EXPECT_EQ(recorder.Count("Ping"), 2u);
    EXPECT_EQ(Bone(animator.GetGameObject(), "Arm").LocalPosition(), frozen);
    EXPECT_EQ(animator.StateTime(), stateTime);

    animator.SetEnabled(true); // resumes where it stopped
    // Play time goes on from about 1.1 to 1.6 s and passes just the event at 1.25 s.
    context.RunSeconds(0.5);
    EXPECT_EQ(recorder.Count("Ping"), 3u);

    animator.GetGameObject().SetActive(false);
    context.RunSeconds(1.0);
    EXPECT_EQ(recorder.Count("Ping"), 3u) << "an inactive object's animator does not play";
}

TEST_F(AnimatorTest, SwitchingTheAnimatorOffInAnEventHandlerStopsTheRestOfThatStep)
{
    // Both events lie at the same time, so one step reaches both, Ping first. The arm rises
    // throughout the clip, so a pose written in that step would differ from the one before.
    Library().AddClip("test/Two.clip.json",
                      {{"length", 1.0},
                       {"loop", true},
                       {"interpolation", "linear"},
                       {"curves", {{{"bone", "Arm"}, {"position", {{0, 0, 0, 0}, {1, 0, 1, 0}}}}}},
                       {"events", {{{"time", 0.5}, {"function", "Ping"}}, {{"time", 0.5}, {"function", "Pong"}}}}});
    Json controller = {
        {"layers", {{{"name", "Base"}, {"states", {{{"name", "Two"}, {"clip", "test/Two.clip.json"}}}}}}}};
    Animator& animator = Animate(MakeRig({"Arm"}), controller);
    EventRecorder& recorder = Recorder(animator.GetGameObject());
    recorder.disableOn = "Ping";
    float armBefore = 0.0f;
    // `armBefore` is taken ahead of each step, so when the loop ends it holds the pose from before
    // the step that fired Ping.
    while (recorder.heard.empty()) {
        armBefore = ArmY(animator);
        context.Frame();
    }
    // Pong was due in the same step but must not arrive once Ping's handler has switched the
    // animator off.
    EXPECT_EQ(recorder.Functions(), std::vector<std::string>{"Ping"});
    EXPECT_EQ(ArmY(animator), armBefore) << "the step that switched it off wrote no pose";
    context.RunSeconds(2.0);
    EXPECT_EQ(recorder.Functions(), std::vector<std::string>{"Ping"});
}

// State time follows scaled game time, so slow motion and pause apply to animation as well.
TEST_F(AnimatorTest, AdvancesWithGameTime)
{
    Animator& animator = RunRig();
    Time::SetTimeScale(2.0);
    context.Frames(30);
    // 30 steps of 1/60 s at double speed make 1 s. Idle's clip is 1 s long and loops, so this also
    // shows that state time keeps counting past a cycle and does not wrap to 0.
    EXPECT_NEAR(animator.StateTime(), 1.0, 1e-9);
    Time::SetTimeScale(0.0);
    context.Frames(30);
    EXPECT_NEAR(animator.StateTime(), 1.0, 1e-9);
    // The scale is set through a static call, not on this fixture, so it is put back for the tests
    // that follow.
    Time::SetTimeScale(1.0);
}

// A copy has its own parameters, state and bones, and only the controller path is the same.
TEST_F(AnimatorTest, InstantiatedCopyPlaysOnItsOwn)
{
    Animator& original = RunRig();
    Animator& copy = Instantiate(original);
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.ControllerPath(), original.ControllerPath());
    // Set on the copy alone; parameter values shared with the original would send both to Run.
    copy.SetBool("Run", true);
    context.Frame();
    EXPECT_EQ(copy.CurrentStateName(), "Run");
    EXPECT_EQ(original.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(ArmY(copy), 1.0f);
    EXPECT_FLOAT_EQ(ArmY(original), 0.0f);
}

// A wrong name, type or index is logged and ignored, so a misspelt parameter does not stop the
// game.
TEST_F(AnimatorTest, UnknownParametersAndLayersWarnAndChangeNothing)
{
    Animator& animator = RunRig();
    animator.SetBool("Jump", true);
    // The name exists, but with another type. The call must neither set the bool nor leave a
    // trigger pending.
    animator.SetTrigger("Run"); // a bool, not a trigger
    animator.SetLayerWeight(4, 1.0f);
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_TRUE(context.LogContains("no bool parameter \"Jump\""));
    EXPECT_TRUE(context.LogContains("parameter \"Run\" is a bool, not a trigger"));
    EXPECT_TRUE(context.LogContains("no layer 4"));
    // A step is needed to show that none of the refused calls left something behind that starts a
    // transition.
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

// A hash depends only on the text of the name, case included, and not on an animator or its
// controller.
TEST_F(AnimatorTest, HashesAreStableAndWorkInPlaceOfNames)
{
    EXPECT_EQ(Animator::StringToHash("Run"), Animator::StringToHash(std::string("Run")));
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("run"));
    Animator& animator = RunRig();
    // Can be computed once and kept, as the same value works for any animator with a parameter of
    // that name.
    static const int RUN = Animator::StringToHash("Run");
    animator.SetBool(RUN, true);
    EXPECT_TRUE(animator.GetBool("Run"));
}

} // namespace
