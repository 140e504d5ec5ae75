/*
 * Plays five character controllers on a humanoid rig and checks the states they reach, the clip
 * events they send and where the bones end up. A test gets an Animator from Character(), sets
 * bools and triggers, steps the scene through context, and then reads the current state, the bones
 * through World() and the calls heard by the EventRecorder. What is set between steps shows up in
 * the next step, so a frame has to run between a trigger and the check of its effect. Authored
 * event times are read from the clips themselves, but the waits, counts and distance limits are
 * tuned to the present clips and need another look when a clip is retimed.
 */
#include "AnimationTestSupport.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace engine;
using namespace animation_test;

namespace {

constexpr double FRAME = testing_support::SceneTestContext::FRAME;
const std::string PLAYER = "animation/Player.controller.json";
const std::string ENEMY = "animation/Enemy.controller.json";
const std::string BOSS = "animation/Boss.controller.json";
const std::string COMPANION = "animation/Companion.controller.json";
const std::string CAPTIVE = "animation/Captive.controller.json";

// Bones are named by their full path below the rig root, so moving a bone in the hierarchy breaks
// these even if its own name stays.
const std::string CHEST = "Hips/Spine/Chest";
const std::string LEFT_UPPER_ARM = "Hips/Spine/Chest/LeftUpperArm";
const std::string RIGHT_UPPER_ARM = "Hips/Spine/Chest/RightUpperArm";
const std::string LEFT_HAND = "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand";
const std::string RIGHT_HAND = "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand";
const std::string LEFT_SHIN = "Hips/LeftUpperLeg/LeftLowerLeg";
const std::string HEAD = "Hips/Spine/Chest/Head";

class CharacterControllersTest : public AnimationTest
{
protected:
    glm::vec3 World(Animator& animator, const std::string& bone)
    {
        return Bone(animator.GetGameObject(), bone).Position();
    }
    // The authored time of the first event calling `function` in a clip.
    float EventTime(const std::string& clip, const std::string& function)
    {
        // Takes the first match, so a clip with several events of the same name is measured by the
        // earliest in its list. A missing event records a failure and yields -1, a time before the
        // start of playback, so the comparison in ExpectCrossed fails as well instead of passing
        // by chance.
        for (const ClipEvent& event : Library().Clip("animation/clips/Humanoid/" + clip + ".clip.json")->Events())
            if (event.function == function)
                return event.time;
        ADD_FAILURE() << clip << " has no " << function;
        return -1.0f;
    }
    // The event arrived in the step whose playback crossed the authored time.
    void ExpectCrossed(const Heard& heard, float authored, double speed = 1.0)
    {
        // The authored time must lie after the previous step's state time and no later than this
        // one's. With a step of 0.02 and a state time of 0.21, an event at 0.20 passes, while one
        // at 0.18 should have come a step earlier and fails. The window grows with speed, because
        // a faster state covers more clip time per frame; 1e-6 absorbs float rounding.
        EXPECT_LE(authored, heard.stateTime + 1e-6) << heard.function;
        EXPECT_GT(authored, heard.stateTime - speed * FRAME - 1e-6) << heard.function;
    }
};

// The names a controller has to offer. The order of parameters is free, but the order of layers is
// checked by index.
struct Declared
{
    std::string controller;
    std::vector<std::pair<std::string, ParameterType>> parameters;
    std::vector<std::string> layers;
};

TEST_F(CharacterControllersTest, DeclareTheParametersAndLayersTheDriversUse)
{
    using P = ParameterType;
    const Declared cases[] = {
        {PLAYER,
         {{"Run", P::Bool},
          {"Attack", P::Trigger},
          {"Win", P::Trigger},
          {"Die", P::Trigger},
          {"LeftPunch", P::Bool},
          {"BossAttack", P::Bool}},
         {"Base", "AttackLayer"}},
        {ENEMY, {{"Run", P::Bool}, {"Attack", P::Trigger}, {"Win", P::Trigger}}, {"Base"}},
        {BOSS,
         {{"Run", P::Bool},
          {"Attack", P::Trigger},
          {"Win", P::Trigger},
          {"GetHit", P::Trigger},
          {"GetHitMirror", P::Bool}},
         {"Base"}},
        {COMPANION, {{"Idle", P::Trigger}, {"Win", P::Trigger}}, {"Base"}},
        {CAPTIVE, {{"StandUp", P::Trigger}}, {"Base"}},
    };
    for (const Declared& c : cases) {
        Animator& animator = Character(c.controller);
        const AnimatorController& controller = *animator.Controller();
        // Equal counts together with finding each name below mean that the controller has no
        // parameter beyond the listed ones. A parameter added to a controller must therefore be
        // added here too.
        ASSERT_EQ(controller.Parameters().size(), c.parameters.size()) << c.controller;
        for (const auto& [name, type] : c.parameters) {
            const int index = controller.FindParameter(Animator::StringToHash(name));
            // This has to be an ASSERT: a negative index means not found, and the cast to size_t
            // on the next line would turn it into a huge subscript.
            ASSERT_GE(index, 0) << c.controller << " " << name;
            EXPECT_EQ(controller.Parameters()[static_cast<size_t>(index)].type, type) << c.controller << " " << name;
        }
        for (size_t i = 0; i < c.layers.size(); ++i)
            EXPECT_EQ(animator.GetLayerIndex(c.layers[i]), static_cast<int>(i)) << c.controller;
        // One step while playing gives the animator the chance to log its complaints. The log is
        // checked once after the loop, so it covers the five characters together.
        context.Frame();
    }
    EXPECT_FALSE(context.LogContains("no bone")) << "every clip animates bones the humanoid rig has";
    EXPECT_FALSE(context.LogContains("warning:"));
}

TEST_F(CharacterControllersTest, PlayerAttackLayerStartsFadedOut)
{
    // Nothing is stepped here: the weight and the state are those of a freshly made character. The
    // player's driver has to raise the weight itself before a punch shows.
    Animator& animator = Character(PLAYER);
    const int layer = animator.GetLayerIndex("AttackLayer");
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(layer), 0.0f);
    EXPECT_EQ(animator.CurrentStateName(layer), "Empty");
}

TEST_F(CharacterControllersTest, PlayerPunchLandsTowardTheChosenSideAtItsAuthoredTimes)
{
    for (const bool left : {true, false}) {
        // The puncher and the runner get the same Run flag and the same frames, so they stay in
        // step, and a difference between them can only come from the attack layer. That is what
        // allows the exact comparisons of rotations and positions below.
        Animator& animator = Character(PLAYER);
        Animator& runner = Character(PLAYER); // the same run without a punch
        const int layer = animator.GetLayerIndex("AttackLayer");
        EventRecorder& recorder = Recorder(animator.GetGameObject());
        // The punch plays on the attack layer while the base layer goes on running, so the state
        // times that ExpectCrossed needs are those of this layer.
        recorder.layer = layer;
        for (Animator* each : {&animator, &runner})
            each->SetBool("Run", true);
        context.RunSeconds(0.4);

        animator.SetLayerWeight(layer, 1.0f);
        // LeftPunch picks the clip at the moment the trigger is taken up, so both must be set
        // before the next frame.
        animator.SetBool("LeftPunch", left);
        animator.SetTrigger("Attack");
        const std::string hand = left ? LEFT_HAND : RIGHT_HAND;
        const std::string shoulder = left ? LEFT_UPPER_ARM : RIGHT_UPPER_ARM;
        std::vector<float> reach; // of the fist from its shoulder
        std::vector<int64_t> frames;
        int64_t punchFrame = -1;
        glm::vec3 atPunch(0.0f);
        // The cap of 120 frames turns a missing finish event into a failed check of the event list
        // below rather than an endless loop.
        while (recorder.Count("OnFinishAttack") == 0 && frames.size() < 120) {
            context.Frame();
            // Measured from the chest, so that the movement of the running body does not count as
            // part of the punch.
            const glm::vec3 offset = World(animator, hand) - World(animator, CHEST);
            reach.push_back(glm::length(World(animator, hand) - World(animator, shoulder)));
            frames.push_back(Time::FrameCount());
            // The count stays at 1 in the frames after the hit, so punchFrame also serves as a
            // latch that keeps the first of them.
            if (recorder.Count("OnPunch") == 1 && punchFrame < 0) {
                punchFrame = Time::FrameCount();
                atPunch = offset;
                // The legs keep running under the punch.
                EXPECT_EQ(Bone(animator.GetGameObject(), LEFT_SHIN).LocalRotation(),
                          Bone(runner.GetGameObject(), LEFT_SHIN).LocalRotation());
            }
        }
        const std::string clip = left ? "PunchLeft" : "PunchRight";
        // Fixes both the order and the number of events, and stops the test before heard[0] to
        // heard[2] are read from a shorter list.
        ASSERT_EQ(recorder.Functions(), (std::vector<std::string>{"OnStartAttack", "OnPunch", "OnFinishAttack"}))
            << clip;
        ExpectCrossed(recorder.heard[0], EventTime(clip, "OnStartAttack"));
        ExpectCrossed(recorder.heard[1], EventTime(clip, "OnPunch"));
        ExpectCrossed(recorder.heard[2], EventTime(clip, "OnFinishAttack"));

        // The fist is furthest out on the punch frame (or the frame before, which straddles the key).
        const size_t farthest = static_cast<size_t>(std::max_element(reach.begin(), reach.end()) - reach.begin());
        EXPECT_TRUE(frames[farthest] == punchFrame || frames[farthest] == punchFrame - 1) << clip;
        // Compares the longest with the shortest reach during the punch. An arm held out stiffly
        // the whole time would pass the next check but fail this one.
        EXPECT_GT(reach[farthest] - *std::min_element(reach.begin(), reach.end()), 0.2f)
            << clip << ": the arm visibly extends";
        EXPECT_GT(reach[farthest], 0.5f) << clip << ": almost straight";
        EXPECT_GT(atPunch.z, 0.25f) << clip << ": forward";
        if (left)
            EXPECT_LT(atPunch.x, -0.2f) << "toward smaller x";
        else
            EXPECT_GT(atPunch.x, 0.2f) << "toward larger x";

        // Back to the empty state: the layer no longer moves the arms.
        context.RunSeconds(0.3);
        EXPECT_EQ(animator.CurrentStateName(layer), "Empty");
        // The layer weight is still 1 at this point, so equal positions show that the Empty state
        // itself leaves the arms to the base layer, without a fade to hide them.
        EXPECT_EQ(Bone(animator.GetGameObject(), hand).Position(), Bone(runner.GetGameObject(), hand).Position());
    }
}

TEST_F(CharacterControllersTest, PlayerPunchOnAFadedOutLayerStillLandsButDoesNotShow)
{
    // At weight 0 the punch state still has to play and send its events, while the pose must be
    // exactly that of a runner who never attacked.
    Animator& animator = Character(PLAYER);
    Animator& runner = Character(PLAYER);
    for (Animator* each : {&animator, &runner})
        each->SetBool("Run", true);
    context.RunSeconds(0.3);
    animator.SetTrigger("Attack"); // the attack layer stays at weight 0
    for (int frame = 0; frame < 20; ++frame) {
        context.Frame();
        EXPECT_EQ(World(animator, RIGHT_HAND), World(runner, RIGHT_HAND)) << frame;
    }
    // The recorder is fetched only after the punch and is still expected to have heard it, so it
    // has to be on the character from the start.
    EXPECT_EQ(Recorder(animator.GetGameObject()).Count("OnPunch"), 1u) << "fights never wait on a fade";
}

TEST_F(CharacterControllersTest, PlayerSecondPunchRestartsThePunch)
{
    Animator& animator = Character(PLAYER);
    const int layer = animator.GetLayerIndex("AttackLayer");
    animator.SetLayerWeight(layer, 1.0f);
    animator.SetTrigger("Attack");
    context.RunSeconds(0.1);
    animator.SetBool("LeftPunch", true);
    animator.SetTrigger("Attack");
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(layer), "PunchLeft");
    // A newly entered state starts at 0 and is advanced by the same frame, so it reads exactly one
    // FRAME. Had the first punch played on, the time would be about 0.1 plus one FRAME.
    EXPECT_NEAR(animator.StateTime(layer), FRAME, 1e-9);
    animator.SetTrigger("Attack"); // same side again, mid-punch
    context.RunSeconds(0.1);
    context.Frame();
    animator.SetTrigger("Attack");
    context.Frame();
    // The state is PunchLeft before and after this trigger, so its name cannot show the restart;
    // only the time falling back to one FRAME can.
    EXPECT_NEAR(animator.StateTime(layer), FRAME, 1e-9);
    // None of the runs gets further than 0.1 s and a frame, which is short of the authored
    // OnPunch. A clip that hits earlier than that would break this count.
    EXPECT_EQ(Recorder(animator.GetGameObject()).Count("OnPunch"), 0u)
        << "no punch landed yet: each restart began anew";
}

TEST_F(CharacterControllersTest, PlayerBossAttackLoopHitsOnEveryPunch)
{
    Animator& animator = Character(PLAYER);
    EventRecorder& recorder = Recorder(animator.GetGameObject());
    animator.SetBool("Run", false);
    animator.SetBool("BossAttack", true);
    // The hits fall at 0.2, 0.6, 1.0, 1.4, 1.8 and 2.2 s, and a seventh would come at 2.6 s.
    // Stopping at 2.35 s keeps clear of both neighbours, so a frame of rounding does not change
    // the count.
    context.RunSeconds(2.35); // six punches: at 0.2 s and every 0.4 s after
    EXPECT_EQ(animator.CurrentStateName(), "BossAttack");
    EXPECT_EQ(recorder.Count("OnPunch"), 6u);
    EXPECT_EQ(recorder.Count("OnPunchBoss"), 6u);
    EXPECT_EQ(recorder.Count("OnStartAttack"), 6u);
    const std::vector<std::string> functions = recorder.Functions();
    for (size_t i = 0; i < functions.size(); ++i) {
        if (functions[i] == "OnPunch") {
            // The two ASSERTs guard the neighbouring subscripts: i + 1 could run past the end, and
            // i - 1 on an unsigned 0 would wrap around.
            ASSERT_LT(i + 1, functions.size());
            EXPECT_EQ(functions[i + 1], "OnPunchBoss");
            ASSERT_GT(i, 0u);
            EXPECT_EQ(functions[i - 1], "OnStartAttack") << "each hit has its own start";
        }
    }
    EXPECT_EQ(recorder.Count("OnFinishAttack"), 0u) << "the loop never ends by itself";

    animator.SetBool("BossAttack", false);
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Counted only after the state has changed to Idle, so the second that follows shows that no
    // late hit arrives from the loop.
    const size_t punches = recorder.Count("OnPunch");
    context.RunSeconds(1.0);
    EXPECT_EQ(recorder.Count("OnPunch"), punches);
}

// A starting state and the two flags that lead to it; Idle is what remains when both are false.
struct DeathCase
{
    const char* from;
    bool run;
    bool bossAttack;
};

TEST_F(CharacterControllersTest, PlayerDiesFromAnyStateAndStaysDown)
{
    for (const DeathCase c :
         {DeathCase{"Idle", false, false}, DeathCase{"Run", true, false}, DeathCase{"BossAttack", false, true}}) {
        Animator& animator = Character(PLAYER);
        animator.SetBool("Run", c.run);
        animator.SetBool("BossAttack", c.bossAttack);
        context.RunSeconds(0.5);
        // Makes sure the flags really led to the intended state; otherwise the death would be
        // tested from the wrong place.
        ASSERT_EQ(animator.CurrentStateName(), c.from);
        animator.SetTrigger("Die");
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Die") << c.from;
        context.RunSeconds(2.0); // bools left as they were do not bring it back up
        EXPECT_EQ(animator.CurrentStateName(), "Die") << c.from;
        // The name of the state would also be right for a clip that leaves the body upright, so
        // the heights are checked too. The captive's hips, for comparison, are above 0.8 once it
        // stands.
        EXPECT_LT(World(animator, "Hips").y, 0.3f) << c.from << ": lying on the ground";
        EXPECT_LT(World(animator, HEAD).y, 0.4f) << c.from;
    }
}

TEST_F(CharacterControllersTest, WinCelebratesWithFistsOverTheHead)
{
    // The companion's controller has no Run parameter, so the flag is set for the player alone.
    for (const std::string& controller : {PLAYER, COMPANION}) {
        Animator& animator = Character(controller);
        if (controller == PLAYER)
            animator.SetBool("Run", true);
        context.RunSeconds(0.3);
        animator.SetTrigger("Win");
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Win") << controller;
        float highest = -1.0f;
        for (int frame = 0; frame < 60; ++frame) {
            context.Frame();
            // Takes the lower hand in each frame, then the best frame. With hands at 1.9 and 1.6
            // and the head at 1.5 the value is 0.1, so one raised fist is not enough, nor are two
            // raised in turn.
            highest = std::max(highest, std::min(World(animator, LEFT_HAND).y, World(animator, RIGHT_HAND).y) -
                                            World(animator, HEAD).y);
        }
        EXPECT_GT(highest, 0.2f) << controller << ": both fists go above the head";
    }
}

TEST_F(CharacterControllersTest, RunSwingsEachArmAgainstItsLeg)
{
    Animator& animator = Character(PLAYER);
    animator.SetBool("Run", true);
    // Lets the run settle first, so that the samples do not include the change from idle.
    context.RunSeconds(0.5);
    std::vector<float> hand;
    std::vector<float> foot;
    for (int frame = 0; frame < 36; ++frame) { // one cycle
        context.Frame();
        // Depth is taken relative to the hips, which leaves only the swing of the limb.
        hand.push_back(World(animator, LEFT_HAND).z - World(animator, "Hips").z);
        foot.push_back(World(animator, LEFT_SHIN).z - World(animator, "Hips").z);
    }
    auto range = [](const std::vector<float>& values) {
        return *std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end());
    };
    // Both limbs must swing widely before the sign below means anything; for nearly still limbs it
    // would be decided by noise.
    EXPECT_GT(range(hand), 0.25f);
    EXPECT_GT(range(foot), 0.25f);
    const float handMean = std::accumulate(hand.begin(), hand.end(), 0.0f) / static_cast<float>(hand.size());
    const float footMean = std::accumulate(foot.begin(), foot.end(), 0.0f) / static_cast<float>(foot.size());
    // Only the sign matters, so the sum is not divided by the number of samples. A hand 0.1 ahead
    // of its mean while the knee is 0.1 behind adds -0.01; limbs moving together would add
    // positive terms.
    float covariance = 0.0f;
    for (size_t i = 0; i < hand.size(); ++i)
        covariance += (hand[i] - handMean) * (foot[i] - footMean);
    EXPECT_LT(covariance, 0.0f) << "the left hand is forward while the left knee is back";
}

TEST_F(CharacterControllersTest, EnemyAndBossAttackPunchThenFinish)
{
    for (const std::string& controller : {ENEMY, BOSS}) {
        Animator& animator = Character(controller);
        EventRecorder& recorder = Recorder(animator.GetGameObject());
        animator.SetBool("Run", true);
        context.RunSeconds(0.3);
        animator.SetTrigger("Attack");
        context.RunSeconds(1.0);
        // Unlike the player's punches, this attack sends no OnStartAttack. The ASSERT also
        // protects the two subscripts below.
        ASSERT_EQ(recorder.Functions(), (std::vector<std::string>{"OnPunch", "OnFinishAttack"})) << controller;
        // Enemy and boss are both measured against the EnemyAttack clip, so changing its events
        // affects the two controllers.
        ExpectCrossed(recorder.heard[0], EventTime("EnemyAttack", "OnPunch"));
        ExpectCrossed(recorder.heard[1], EventTime("EnemyAttack", "OnFinishAttack"));

        // The driver answers the end of the attack with its win.
        animator.SetTrigger("Win");
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Win") << controller;
        // Run is still true from before the attack; clearing it shows that a change of this flag
        // does not pull the character out of Win.
        animator.SetBool("Run", false);
        context.RunSeconds(1.0);
        EXPECT_EQ(animator.CurrentStateName(), "Win") << controller << ": a winner stays a winner";
    }
}

TEST_F(CharacterControllersTest, BossHitReactionsMirrorEachOther)
{
    Animator& animator = Character(BOSS);
    context.RunSeconds(0.2);
    float headSide[2] = {};
    for (int hit = 0; hit < 2; ++hit) {
        const bool mirror = hit == 0; // the driver's first hit sets the mirror flag
        // The flag has to be set before the frame that takes up the trigger, as it decides between
        // the two reaction states.
        animator.SetBool("GetHitMirror", mirror);
        animator.SetTrigger("GetHit");
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), mirror ? "GetHitMirrored" : "GetHit");
        // Samples the head in the middle of the reaction, before it has swung back to the centre.
        context.RunSeconds(0.1);
        headSide[hit] = World(animator, HEAD).x - World(animator, "Hips").x;
    }
    EXPECT_GT(std::abs(headSide[0]), 0.03f);
    // The product is negative only if the signs differ: 0.05 and -0.05 give -0.0025. It also rules
    // out a second reaction that does not move the head sideways.
    EXPECT_LT(headSide[0] * headSide[1], 0.0f) << "the two reactions throw the head to opposite sides";
    context.RunSeconds(1.0);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(CharacterControllersTest, BossPunchStillLandsWhileThePlayerKeepsHittingIt)
{
    // A lost tapping contest: the boss attacks while the player's punch loop still makes it flinch.
    Animator& animator = Character(BOSS);
    EventRecorder& recorder = Recorder(animator.GetGameObject());
    animator.SetTrigger("Attack");
    bool mirror = false;
    for (int frame = 0; frame < 90 && recorder.Count("OnFinishAttack") == 0; ++frame) {
        // Hits come at frames 0, 12, 24 and so on, on alternating sides. At frame 0 the trigger is
        // pending together with Attack, so the attack must win that tie as well as hold out
        // against the later hits.
        if (frame % 12 == 0) {
            mirror = !mirror;
            animator.SetBool("GetHitMirror", mirror);
            animator.SetTrigger("GetHit");
        }
        context.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "Attack");
    }
    EXPECT_EQ(recorder.Functions(), (std::vector<std::string>{"OnPunch", "OnFinishAttack"}));
}

TEST_F(CharacterControllersTest, CompanionFightsFromTheStartAndEveryHitCallsOnPunch)
{
    Animator& animator = Character(COMPANION);
    EventRecorder& recorder = Recorder(animator.GetGameObject());
    // No parameter is set before this: Attack has to be the state the companion starts in.
    context.RunSeconds(1.25);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_EQ(recorder.Count("OnPunch"), 4u);
    animator.SetTrigger("Idle");
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    context.RunSeconds(1.0);
    // The count must stay at 4, so neither the change to Idle nor the second after it may add a
    // hit.
    EXPECT_EQ(recorder.Count("OnPunch"), 4u);
}

TEST_F(CharacterControllersTest, CaptiveKneelsUntilStandUpThenStandsAndCelebrates)
{
    Animator& animator = Character(CAPTIVE);
    context.RunSeconds(1.0);
    EXPECT_EQ(animator.CurrentStateName(), "Captive");
    EXPECT_LT(World(animator, "Hips").y, 0.6f) << "kneeling";
    animator.SetTrigger("StandUp");
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "StandUp");
    // StandUp has to give way to Celebrate by itself, since no second trigger is sent; the wait
    // must outlast the standing-up clip.
    context.RunSeconds(1.5);
    EXPECT_EQ(animator.CurrentStateName(), "Celebrate");
    EXPECT_GT(World(animator, "Hips").y, 0.8f) << "on her feet";
}

} // namespace
