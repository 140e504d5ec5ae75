/*
 * Checks which virtual camera drives the real one, how the view blends from shot to shot, and that
 * the picture stays usable on the way. Tests build shots under one parent, enable or disable them,
 * then run frames; the brain picks the live shot during a frame and writes the result to the
 * camera's transform, which the tests read back along with the trace. A frame lasts 1/60 second,
 * so 15 frames are a quarter of a one-second blend. Changes to shots show only after the next
 * frame has run.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlends.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

namespace {

using engine::CameraBlend;
using engine::CameraBlendRule;
using engine::CameraBlends;
using engine::CameraBlendStyle;
using engine::GameObject;
using engine::VirtualCamera;

class CameraBrainTest : public ::testing::Test
{
protected:
    // Declared first, so the runtime exists before SetUp creates objects and outlives the pointers
    // below.
    testing_support::SceneTestContext context;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    GameObject* cameras = nullptr;
    std::vector<VirtualCamera*> shots;

    void SetUp() override
    {
        // Linear over one second gives easy numbers: after n frames the view has moved n/60 of the
        // way. Tests that need another blend replace it before their first frame.
        SetBlends({CameraBlendStyle::Linear, 1.0f});
        GameObject& object = GameObject::Create("Main Camera");
        camera = &object.AddComponent<engine::Camera>();
        brain = &object.AddComponent<engine::CameraBrain>();
        cameras = &GameObject::Create("Cameras");
    }

    static void SetBlends(CameraBlend fallback, std::vector<CameraBlendRule> rules = {})
    {
        // Builds a whole new asset each time, so rules from an earlier call do not linger.
        CameraBlends blends;
        blends._default = fallback;
        blends._blends = std::move(rules);
        engine::ConfigAssets::Set(blends);
    }

    // The shot is a child of "Cameras", which is why trace paths read "Cameras/Name". With equal
    // priorities the order of the calls matters, because the shot enabled last wins.
    VirtualCamera& MakeShot(const std::string& name, glm::vec3 position, int priority = 10, bool enabled = true)
    {
        GameObject& object = GameObject::Create(name, &cameras->GetTransform());
        object.GetTransform().SetPosition(position);
        VirtualCamera& shot = object.AddComponent<VirtualCamera>();
        shot.SetPriority(priority);
        shot.SetEnabled(enabled);
        // Recorded so that SwitchTo can turn off the shots made so far.
        shots.push_back(&shot);
        return shot;
    }

    // What the game's camera controller does: every shot off, then the one it wants on.
    void SwitchTo(VirtualCamera& shot)
    {
        // The wanted shot is switched off and on again too. No frame runs in between, so the brain
        // sees just the final state and not a moment without shots.
        for (VirtualCamera* each : shots)
            each->SetEnabled(false);
        shot.SetEnabled(true);
    }

    std::vector<std::string> TracedPaths() const
    {
        std::vector<std::string> paths;
        // A trace line with a null path means that no shot is live; it becomes the word "null" so
        // that one list can hold both kinds.
        for (const auto& line : context.TraceOf("camera"))
            paths.push_back(line["path"].is_null() ? "null" : line["path"].get<std::string>());
        return paths;
    }

    float CameraX() const { return camera->GetTransform().Position().x; }
};

TEST_F(CameraBrainTest, TheHighestPriorityIsLiveAndAmongEqualsTheLatestEnabled)
{
    VirtualCamera& player = MakeShot("PlayerCamera", {0, 0, 0});
    VirtualCamera& fight = MakeShot("FightCamera", {10, 0, 0});
    // Made last and with the higher priority, but disabled, so it must not be chosen yet.
    VirtualCamera& boss = MakeShot("BossCamera", {20, 0, 0}, 20, false);
    context.Frame();
    EXPECT_EQ(brain->LiveCamera(), &fight);

    // Switching off and on makes this the latest enabled of the two equal shots, with no change of
    // priority.
    player.SetEnabled(false);
    player.SetEnabled(true);
    context.Frame();
    EXPECT_EQ(brain->LiveCamera(), &player);

    boss.SetEnabled(true);
    context.Frame();
    EXPECT_EQ(brain->LiveCamera(), &boss);

    // Deactivating the object rules the shot out just as disabling the component would. The player
    // shot comes back, since it was enabled later than the fight shot.
    boss.GetGameObject().SetActive(false);
    context.Frame();
    EXPECT_EQ(brain->LiveCamera(), &player);
    EXPECT_EQ(TracedPaths(), (std::vector<std::string>{"Cameras/FightCamera", "Cameras/PlayerCamera",
                                                       "Cameras/BossCamera", "Cameras/PlayerCamera"}));
}

TEST_F(CameraBrainTest, EachSwitchTracesOneLineAndTheFirstShotIsACut)
{
    VirtualCamera& player = MakeShot("PlayerCamera", {0, 2, -5});
    VirtualCamera& fight = MakeShot("FightCamera", {10, 0, 0}, 10, false);
    context.Frame();
    // The one-second default blend is not used here: there is no earlier shot to blend from, so
    // the camera is in place on the first frame.
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, 2, -5));
    EXPECT_FALSE(brain->IsBlending());

    context.Frames(5);
    SwitchTo(fight);
    context.Frame();
    // Turning the live shot off and on within a frame is not a switch and must add no trace line.
    SwitchTo(fight);
    context.Frames(3);
    SwitchTo(player);
    context.Frame();

    // Three lines for ten frames: the trace records changes of shot and not frames.
    EXPECT_EQ(TracedPaths(),
              (std::vector<std::string>{"Cameras/PlayerCamera", "Cameras/FightCamera", "Cameras/PlayerCamera"}));
}

struct BlendCase
{
    const char* name;
    CameraBlendStyle style;
    float time;
    // Counted after the frame in which the switch is noticed, which itself shows weight 0 unless
    // the blend is a cut.
    int framesAfterSwitch;
    // How far the view has gone from the old shot at x = 0 to the new one at x = 10.
    float expectedWeight;
};

// Takes WithParamInterface and not TestWithParam, because CameraBrainTest already derives from
// testing::Test and a second such base would be ambiguous.
class CameraBlendTimingTest : public CameraBrainTest, public ::testing::WithParamInterface<BlendCase>
{
};

TEST_P(CameraBlendTimingTest, TheViewMovesAsTheBlendSays)
{
    const BlendCase& blend = GetParam();
    SetBlends({blend.style, blend.time});
    VirtualCamera& from = MakeShot("From", {0, 0, 0});
    VirtualCamera& to = MakeShot("To", {10, 0, 0}, 10, false);
    context.Frame();
    SwitchTo(to);
    context.Frame();
    // A blend without duration counts as a cut whatever its style, so the zero-time case expects
    // the new shot on the switch frame as well.
    const bool cut = CameraBlend{blend.style, blend.time}.IsCut();
    EXPECT_FLOAT_EQ(CameraX(), cut ? 10.0f : 0.0f) << "the switch frame";
    context.Frames(blend.framesAfterSwitch);
    EXPECT_NEAR(CameraX(), 10.0f * blend.expectedWeight, 1e-3f);
    (void)from;
}

// Ease-in-out follows 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and at the
// halfway point it is 0.5. The linear half-second blend read after 45 frames shows that the weight
// stays at 1 past the end.
INSTANTIATE_TEST_SUITE_P(Styles, CameraBlendTimingTest,
                         ::testing::Values(BlendCase{"LinearQuarter", CameraBlendStyle::Linear, 1.0f, 15, 0.25f},
                                           BlendCase{"EaseInOutQuarter", CameraBlendStyle::EaseInOut, 1.0f, 15,
                                                     0.15625f},
                                           BlendCase{"EaseInOutHalf", CameraBlendStyle::EaseInOut, 1.0f, 30, 0.5f},
                                           BlendCase{"EaseInOutEnd", CameraBlendStyle::EaseInOut, 1.0f, 60, 1.0f},
                                           BlendCase{"PastTheEnd", CameraBlendStyle::Linear, 0.5f, 45, 1.0f},
                                           BlendCase{"Cut", CameraBlendStyle::Cut, 2.0f, 1, 1.0f},
                                           BlendCase{"ZeroTimeIsACut", CameraBlendStyle::EaseInOut, 0.0f, 1, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraBrainTest, ABlendEndsAtItsTime)
{
    MakeShot("From", {0, 0, 0});
    VirtualCamera& to = MakeShot("To", {10, 0, 0}, 10, false);
    context.Frame();
    SwitchTo(to);
    context.Frame();
    // 59 of the 60 frames, so the view is just short of the target and the blend is still active;
    // one more frame has to finish it exactly.
    context.Frames(59);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(CameraX(), 10.0f);
    context.Frame();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
}

TEST_F(CameraBrainTest, TheBlendForAPairComesFromTheBlendsAsset)
{
    // The first rule names both shots, the second uses "*" for any source. The default of one
    // second would give different numbers in both checks below.
    SetBlends({CameraBlendStyle::Linear, 1.0f}, {{"PlayerCamera", "FightCamera", CameraBlendStyle::Cut, 0.0f},
                                                 {"*", "BossCamera", CameraBlendStyle::Linear, 0.5f}});
    VirtualCamera& player = MakeShot("PlayerCamera", {0, 0, 0});
    VirtualCamera& fight = MakeShot("FightCamera", {10, 0, 0}, 10, false);
    VirtualCamera& boss = MakeShot("BossCamera", {20, 0, 0}, 10, false);
    context.Frame();
    SwitchTo(fight);
    context.Frame();
    // The exact pair is a cut, so the view arrives on the switch frame.
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);

    SwitchTo(boss);
    context.Frame();
    context.Frames(15);
    // 15 frames are 0.25 of the rule's 0.5 seconds, so the view is halfway from 10 to 20. With the
    // default second it would be at 12.5.
    EXPECT_NEAR(CameraX(), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()._time, 0.5f);
    (void)player;
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromWhereTheViewIs)
{
    VirtualCamera& from = MakeShot("From", {0, 0, 0});
    VirtualCamera& to = MakeShot("To", {10, 0, 0}, 10, false);
    context.Frame();
    SwitchTo(to);
    context.Frame();
    context.Frames(30);
    // An ASSERT, because the rest of the test means nothing unless the first blend is really half
    // done.
    ASSERT_NEAR(CameraX(), 5.0f, 1e-3f);

    SwitchTo(from);
    context.Frame();
    // The new blend has to start at the current view, x = 5. Starting it at the interrupted shot's
    // own position would jump to 10.
    EXPECT_NEAR(CameraX(), 5.0f, 1e-3f) << "the view jumped";
    context.Frames(30);
    // Half of a fresh one-second blend from 5 to 0; the time spent in the first blend is not
    // carried over.
    EXPECT_NEAR(CameraX(), 2.5f, 1e-3f);
}

TEST_F(CameraBrainTest, ACutRequestShowsTheNextShotAtOnceAndLaterSwitchesBlendAgain)
{
    VirtualCamera& from = MakeShot("From", {0, 0, 0});
    VirtualCamera& to = MakeShot("To", {10, 0, 0}, 10, false);
    context.Frame();
    SwitchTo(to);
    // Asked for after the switch but before the frame that notices it, so the request is waiting
    // when the brain picks the new shot.
    brain->CutToLive();
    context.Frame();
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
    EXPECT_FALSE(brain->IsBlending());

    SwitchTo(from);
    context.Frame();
    context.Frames(30);
    // Halfway from 10 back to 0, which shows that the second switch used the normal blend.
    EXPECT_NEAR(CameraX(), 5.0f, 1e-3f) << "the request is spent on one switch";
}

TEST_F(CameraBrainTest, AShotFollowsItsTargetWithTheOffsetAndLooksAtItsLookAtTarget)
{
    GameObject& player = GameObject::Create("Player");
    VirtualCamera& follow = MakeShot("PlayerCamera", {0, 0, 0});
    follow.SetFollow(&player.GetTransform());
    follow.SetLookAt(&player.GetTransform());
    follow.SetFollowOffset({0, 4, -8});
    follow.SetFieldOfView(50.0f);
    // Makes the shot live while the target is at the origin, so the next frame tests following and
    // not the first cut.
    context.Frame();
    player.GetTransform().SetPosition({1, 0, 30});
    context.Frame();

    const engine::Transform& view = camera->GetTransform();
    // The target (1, 0, 30) plus the offset (0, 4, -8) gives (1, 4, 22), reached within a single
    // frame even after a jump of 30 units.
    EXPECT_NEAR(glm::distance(view.Position(), glm::vec3(1, 4, 22)), 0.0f, 1e-4f);
    // Both vectors have length 1, so a dot product of 1 means the same direction: from the camera
    // back to the target, the offset reversed.
    EXPECT_NEAR(glm::dot(view.Forward(), glm::normalize(glm::vec3(0, -4, 8))), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
    // The shot's own transform is moved as well, not just the real camera's.
    EXPECT_EQ(follow.GetTransform().Position(), view.Position());
}

TEST_F(CameraBrainTest, WithoutAnyShotTheCameraStaysAndTheTraceSaysSo)
{
    VirtualCamera& only = MakeShot("PlayerCamera", {3, 1, 0});
    context.Frame();
    only.SetEnabled(false);
    // Three frames without a shot add one "null" line, and the camera stays where the last shot
    // left it.
    context.Frames(3);
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(3, 1, 0));
    EXPECT_EQ(TracedPaths(), (std::vector<std::string>{"Cameras/PlayerCamera", "null"}));
}

// A runner filmed from behind switches to a shot at the goal; the runner must stay in the picture all through
// the blend, wherever the goal shot stands.
struct AimedBlendCase
{
    const char* name;
    glm::vec3 goalShotOffset; // from the goal
    glm::vec3 goalAimOffset;  // from the goal
    float runnerStart;        // z; the goal is at 23
    float runnerSpeed;        // along +z until the goal is reached

    // GoogleTest finds this by argument lookup and prints the case name in a failure instead of
    // the raw bytes.
    friend void PrintTo(const AimedBlendCase& blend, std::ostream* out) { *out << blend.name; }
};

class CameraAimedBlendTest : public CameraBrainTest, public ::testing::WithParamInterface<AimedBlendCase>
{
protected:
    // Whether `point` lands on the screen in front of the camera.
    bool OnScreen(glm::vec3 point) const
    {
        // The depth has to be checked along with x and y, since a point behind the camera can
        // still project to coordinates inside the screen.
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        return screen.z > camera->NearClipPlane() && screen.x >= 0.0f &&
               screen.x <= static_cast<float>(engine::Screen::Width()) && screen.y >= 0.0f &&
               screen.y <= static_cast<float>(engine::Screen::Height());
    }
};

TEST_P(CameraAimedBlendTest, TheRunnerStaysInViewThroughTheBlend)
{
    const AimedBlendCase& blend = GetParam();
    // Two seconds are about 120 frames. A runner starting at z = 19 with speed 5 needs 0.8
    // seconds, or 48 frames, to reach the goal, so the blend covers both the run and the stop.
    SetBlends({CameraBlendStyle::EaseInOut, 2.0f});
    GameObject& runner = GameObject::Create("Runner");
    runner.GetTransform().SetPosition({0, 0, blend.runnerStart});
    GameObject& goal = GameObject::Create("Goal");
    goal.GetTransform().SetPosition({0, 0, 23});

    VirtualCamera& follow = MakeShot("PlayerCamera", {0, 0, 0});
    follow.SetFollow(&runner.GetTransform());
    follow.SetLookAt(&runner.GetTransform());
    // Behind and above the runner, who runs towards +z; the aim point lies 5 units ahead of the
    // runner, so the runner is not at the centre of the picture.
    follow.SetFollowOffset({0, 7, -8.5f});
    follow.SetLookAtOffset({0, 1, 5});
    VirtualCamera& final = MakeShot("FinalCamera", {0, 0, 0}, 10, false);
    final.SetFollow(&goal.GetTransform());
    final.SetLookAt(&goal.GetTransform());
    final.SetFollowOffset(blend.goalShotOffset);
    final.SetLookAtOffset(blend.goalAimOffset);
    context.Frame();

    SwitchTo(final);
    int frames = 0;
    // The body must run before the condition is tested: the brain notices the switch during the
    // first frame, and before that it is not blending.
    do {
        engine::Transform& body = runner.GetTransform();
        // Moves one frame's worth, 5 / 60 of a unit at speed 5, and stops at the goal instead of
        // running past it.
        const float z = std::min(body.Position().z + blend.runnerSpeed / 60.0f, 23.0f);
        body.SetPosition({0, 0, z});
        context.Frame();
        ++frames;
        // Feet, middle and head, so that a runner who is partly cut off also fails. The assertion
        // ends the test at the first bad frame.
        for (float height : {0.0f, 0.9f, 1.8f})
            ASSERT_TRUE(OnScreen(body.Position() + glm::vec3(0, height, 0)))
                << "frame " << frames << " of the blend, " << height << " above the runner's feet";
    } while (brain->IsBlending());
    // Guards against a blend that ends early or turns into a cut, which would leave the loop with
    // hardly any frames checked. It leaves a little room below 120 for rounding.
    EXPECT_GE(frames, 119);
}

// The facing shots stand beyond the goal and look back, so the view has to turn almost right round
// during the blend. The shot from above looks straight down, where the aim is parallel to the up
// axis and the up direction alone cannot settle the camera's roll.
INSTANTIATE_TEST_SUITE_P(Shots, CameraAimedBlendTest,
                         ::testing::Values(AimedBlendCase{"FacingTheRunner", {0, 3, 7}, {0, 1, 0}, 19.0f, 5.0f},
                                           AimedBlendCase{
                                               "FacingTheRunnerAtTheGoal", {0, 3, 7}, {0, 1, 0}, 23.0f, 0.0f},
                                           AimedBlendCase{"FromTheSide", {6, 2.5f, 0}, {0, 1, 0}, 19.0f, 5.0f},
                                           AimedBlendCase{"FromAbove", {0, 12, 0}, {0, 0, 0}, 19.0f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RuleCase
{
    const char* name;
    const char* from;
    const char* to;
    // Each rule has its own time, so the time found tells which rule was used.
    float expectedTime;
};

class CameraBlendRulesTest : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(CameraBlendRulesTest, AnExactPairWinsOverATargetRuleWhichWinsOverASourceRule)
{
    CameraBlends blends;
    blends._default = {CameraBlendStyle::EaseInOut, 9.0f};
    // A to B matches all four rules and must give 3. The exact pair stands third in the list, so
    // the choice depends on how specific a rule is and not on its place.
    blends._blends = {{"A", "*", CameraBlendStyle::Linear, 1.0f},
                      {"*", "B", CameraBlendStyle::Linear, 2.0f},
                      {"A", "B", CameraBlendStyle::Linear, 3.0f},
                      {"*", "*", CameraBlendStyle::Linear, 4.0f}};
    EXPECT_FLOAT_EQ(blends.Find(GetParam().from, GetParam().to)._time, GetParam().expectedTime);
}

// C to B fits "* to B" and "* to *" and gives 2; A to C fits "A to *" and "* to *" and gives 1.
// The default time 9 never appears, because the rule with two stars catches the pairs left over.
INSTANTIATE_TEST_SUITE_P(Rules, CameraBlendRulesTest,
                         ::testing::Values(RuleCase{"ExactPair", "A", "B", 3.0f}, RuleCase{"ToB", "C", "B", 2.0f},
                                           RuleCase{"FromA", "A", "C", 1.0f}, RuleCase{"AnyToAny", "C", "D", 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBlendDefaultTest, WithoutRulesTheDefaultApplies)
{
    CameraBlends blends;
    blends._default = {CameraBlendStyle::Cut, 0.0f};
    EXPECT_TRUE(blends.Find("A", "B").IsCut());
}

} // namespace
