/*
 * Plays the end of a level frame by frame, from the start line through the boss fight, and checks
 * who wins and what the cameras, time scale and factor text do on the way. The fixture builds the
 * scene from a JSON track and keeps pointers into it; a test sets the player's power, runs to the
 * finish point, then taps or waits. Power equal to the boss's opens a tapping contest, less brings
 * a knock-out. A won contest throws the boss over the ruler at a raised time scale until it rests,
 * reaches a cap or is cut short.
 */
#include "../units/UnitTestScene.h"

#include "support/Fields.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Label.h"
#include "game/content/BossFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/TapBar.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossSpine.h"
#include "game/units/BossUnit.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyAttackBehavior.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/WinBehavior.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace units_test;

namespace {

// A short track ending in the boss finisher, its camera rig, the tap bar panel and the big factor text.
constexpr const char* TRACK = R"([
    {"name": "Level", "children": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 25]},
         "components": [{"type": "BoxCollider", "_size": [10, 1, 80]}]},
        {"name": "Player", "prefab": "prefabs/Player.json"},
        {"name": "CameraRig", "prefab": "prefabs/CameraRig.json", "overrides": [
            {"path": "PlayerCamera", "component": "VirtualCamera", "fields": {"_follow": {"ref": "Level/Player"}}},
            {"path": "FightCamera", "component": "VirtualCamera", "fields": {"_follow": {"ref": "Level/Player"}}},
            {"path": "BossCamera", "component": "VirtualCamera", "fields": {"_follow": {"ref": "Level/Player"}}},
            {"path": "FinalCamera", "component": "VirtualCamera", "fields": {"_follow": {"ref": "Level/Player"}}},
            {"path": "LookPoint", "component": "Transform", "fields": {"_localPosition": [0, 0, -10]}}]},
        {"name": "TapBarPanel", "prefab": "prefabs/ui/TapBarPanel.json"},
        {"name": "Finisher", "prefab": "prefabs/finishers/BossFinisher.json", "transform": {"position": [0, 0, 3]},
         "overrides": [
            {"path": "", "component": "BossFinisher", "fields": {
                "_cameraController": {"ref": "Level/CameraRig", "component": "CameraController"},
                "_tapBar": {"ref": "Level/TapBarPanel", "component": "TapBar"}}},
            {"path": "Boss", "component": "BossUnit", "fields": {"_baseUnitData": {"StartPowerValue": 10}}}]}
    ]},
    {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Label"},
        {"type": "MoneyMultiplyView", "_multiplyText": {"ref": "Text", "component": "Label"}}]},
    {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]}
])";

// BuildTrack replaces the scene objects, so pointers and handlers that a test took from the old
// units are void after it. The subscription to the static multiplier event outlives the rebuild.
class BossFinisherTest : public UnitTest
{
protected:
    BossFinisherTest()
    {
        // The event is static, so one subscription here serves each later track. Made in
        // BuildTrack, it would be added again per rebuild and record a factor several times.
        Gameplay::MoneyMultiplayer::OnSetMultiplyEvent +=
            [this](float value) { shownFactors.push_back(fmt::format("X{}", value)); };
        BuildTrack();
    }

    // Builds the track anew, dropping whatever an earlier case left.
    void BuildTrack()
    {
        // The roots come from the scene and not from the member of that name, because a case may
        // already have destroyed its level. They go before Build runs, so the scene never holds
        // two Level roots.
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
        shownFactors.clear();
        // The indexes follow the order in TRACK: 0 is Level, 1 is Text, 2 is Main Camera. A new
        // root placed in front would shift them.
        roots = Build(TRACK);
        level = &roots[0]->GetTransform();
        text = roots[1]->GetComponent<engine::Label>();
        brain = roots[2]->GetComponent<engine::CameraBrain>();
        player = Find("Player")->GetComponent<Unit::PlayerUnit>();
        boss = Find("Finisher/Boss")->GetComponent<Unit::BossUnit>();
        finisher = Find("Finisher")->GetComponent<Gameplay::BossFinisher>();
        tapBar = Find("TapBarPanel")->GetComponent<Gameplay::TapBar>();
        context.Frame();
    }

    // Paths are relative to Level and must exist, since the result is dereferenced directly.
    engine::GameObject* Find(const char* path) const { return &level->Find(path)->GetGameObject(); }
    engine::VirtualCamera* Shot(const char* name) const
    {
        return Find((std::string("CameraRig/") + name).c_str())->GetComponent<engine::VirtualCamera>();
    }

    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    int RunUntil(const std::function<bool()>& done, int limit = 60 * 30)
    {
        // The condition is tested before each frame, so 0 comes back when it already holds.
        // Running out of frames raises no failure here; callers check the condition afterwards.
        // The default of 1800 frames is 30 seconds at 60 frames a second.
        int frames = 0;
        while (!done() && frames < limit) {
            context.Frame();
            ++frames;
        }
        return frames;
    }

    // Runs the player from the start line to the finish point at the given power.
    void RunToTheBoss(float playerPower)
    {
        // The track gives the boss a power of 10, so this value decides between contest and
        // knock-out.
        player->PowerHandler()->SetDefaultPowerValue(playerPower);
        player->StartRun();
        // Negative stands for not reached yet, so one variable holds both the flag and the time.
        reachedAt = -1.0;
        player->OnReachFinishPointEvent += [this] { reachedAt = engine::Time::CurrentTime(); };
        RunUntil([this] { return reachedAt >= 0.0; }, 60 * 10);
        // An ASSERT in a helper leaves only the helper, so the calling test carries on after a
        // failure here.
        ASSERT_GE(reachedAt, 0.0) << "the player never reached the finish point";
    }

    // One press and release every other frame.
    void QuickTaps(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Both halves of the tap are queued for the same frame. With two frames per tap, six
            // taps take 12 frames.
            engine::Input::QueuePointer(engine::PointerPhase::Down, {540, 600});
            engine::Input::QueuePointer(engine::PointerPhase::Up, {540, 600});
            context.Frames(2);
        }
    }

    // Looked up on each call, because boss changes with each rebuild.
    Unit::Bubble& BossBubble() { return *boss->EnemyUnitData().Bubble; }
    bool RulerShown() const { return Find("Finisher/FinishRuler")->ActiveSelf(); }

    std::vector<engine::GameObject*> roots;
    engine::Transform* level = nullptr;
    engine::Label* text = nullptr;
    engine::CameraBrain* brain = nullptr;
    Unit::PlayerUnit* player = nullptr;
    Unit::BossUnit* boss = nullptr;
    Gameplay::BossFinisher* finisher = nullptr;
    Gameplay::TapBar* tapBar = nullptr;
    std::vector<std::string> shownFactors;
    double reachedAt = -1.0;
};

TEST_F(BossFinisherTest, EqualPowerStartsTheContestAndAStrongerBossKnocksThePlayerOutAtOnce)
{
    struct Case
    {
        float player;
        bool contest;
    };
    // A tie of 10 against 10 still opens the contest; 9 falls one short and the boss attacks.
    const Case cases[] = {{10, true}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("player {} against boss 10", c.player));
        // The case before leaves its contest unfinished, so the next one needs a fresh track.
        BuildTrack();
        EXPECT_FALSE(RulerShown());
        RunToTheBoss(c.player);
        // RunToTheBoss returns right after the frame in which the finish point is reached, so
        // camera, tap bar and boss must all have reacted within that frame.
        EXPECT_EQ(brain->LiveCamera(), Shot("FightCamera"));
        EXPECT_EQ(tapBar->IsStartTapping(), c.contest);
        EXPECT_EQ(boss->BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>(), !c.contest);
        if (c.contest)
            continue;
        // The boss's punch frame knocks the player out; the end of its swing is its celebration.
        RunUntil([this] { return !player->IsAlive(); }, 60 * 3);
        EXPECT_FALSE(player->IsAlive());
        RunUntil([this] { return boss->BehaviourHandler()->IsCurrent<Behavior::WinBehavior>(); }, 60 * 3);
        EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
        context.RunSeconds(1.2);
        EXPECT_EQ(BossBubble().Text()->Text(), "NOOB");
        EXPECT_FALSE(RulerShown());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    }
}

} // namespace

namespace {

TEST_F(BossFinisherTest, WithoutTapsTheContestIsLostAfterAbout200FramesAndTheBossKnocksThePlayerOut)
{
    RunToTheBoss(10);
    int lost = 0;
    tapBar->OnTappingFailEvent += [&] { ++lost; };
    // The limit is twice the expected length, so a contest that drags on shows up as a wrong count
    // instead of blocking the run. At 60 frames a second, 200 frames are about 3.3 seconds.
    const int frames = RunUntil([&] { return lost > 0; }, 400);
    EXPECT_NEAR(frames, 200, 2);
    EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>());
    RunUntil([this] { return !player->IsAlive(); }, 60 * 3);
    EXPECT_FALSE(player->IsAlive());
    RunUntil([this] { return boss->BehaviourHandler()->IsCurrent<Behavior::WinBehavior>(); }, 60 * 3);
    context.RunSeconds(1.2);
    EXPECT_EQ(BossBubble().Text()->Text(), "NOOB");
    EXPECT_TRUE(boss->IsAlive());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(BossFinisherTest, SixQuickTapsWinTheBossFliesFastOverTheRulerAndThePlayerFinishesAfterItsRest)
{
    RunToTheBoss(10);
    int hits = 0;
    boss->OnGetHitEvent += [&] { ++hits; };
    double restedAt = -1.0;
    boss->OnStopMovingEvent += [&] { restedAt = engine::Time::CurrentTime(); };
    // Attached before the taps, so a finish that comes too early is recorded as well and breaks
    // the delay check further down.
    EventTimes wins(player->OnWinEvent);
    QuickTaps(6);
    EXPECT_FALSE(tapBar->IsStartTapping()) << "six quick taps fill the bar";
    EXPECT_FALSE(boss->IsAlive());
    EXPECT_TRUE(RulerShown());
    EXPECT_EQ(brain->LiveCamera(), Shot("BossCamera"));
    EXPECT_TRUE(finisher->IsBossFlying());

    // The time scale stays raised for the whole flight and returns to 1 with the rest.
    int fastFrames = 0;
    // The check sits in the condition because RunUntil calls it once before each frame, which
    // samples the time scale all through the flight. Once the rest is recorded the scale is no
    // longer compared, since by then it should be back at 1.
    RunUntil([&] {
        if (restedAt < 0.0) {
            EXPECT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f);
            ++fastFrames;
        }
        return restedAt >= 0.0;
    });
    ASSERT_GE(restedAt, 0.0) << "the ragdoll never came to rest";
    // Makes sure the loop above compared the scale on more than a handful of frames; an instant
    // rest would have left it almost untested.
    EXPECT_GT(fastFrames, 10);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_FALSE(finisher->IsBossFlying());
    EXPECT_EQ(brain->LiveCamera(), Shot("FinalCamera"));
    ASSERT_FALSE(shownFactors.empty()) << "the spine passed no zone";
    EXPECT_EQ(shownFactors.front(), "X1.5");
    // Only neighbours are compared: X1.5 followed by X1.5 fails, because a zone would have
    // reported twice in a row.
    for (size_t i = 1; i < shownFactors.size(); ++i)
        EXPECT_NE(shownFactors[i], shownFactors[i - 1]) << "each zone once, in the order of the ruler";
    EXPECT_EQ(text->Text(), shownFactors.back()) << "the last zone reached stays on screen";
    context.RunSeconds(0.5);
    EXPECT_EQ(text->GetTransform().LocalScale().x, 0.0f) << "the factor shrinks away after the rest";

    RunUntil([&] { return wins.Count() > 0; }, 60 * 4);
    ASSERT_EQ(wins.Count(), 1u);
    // The tolerance is two frames at 60 frames a second.
    EXPECT_NEAR(wins.First() - restedAt, 2.0, 1.0 / 30.0) << "the player's finish follows _playerWinDelay later";
    // The player's punches stay wired to the boss's flinch for the rest of the level.
    player->BaseUnitData().AnimationEventHandler->OnPunch();
    // The counter has run since before the taps, so the total of 1 covers the contest and the
    // flight as well as this last punch.
    EXPECT_EQ(hits, 1);
}

TEST_F(BossFinisherTest, AStrongerBossKnocksThePlayerOutOnItsPunchFrameAndWinsAgainAtTheEndOfItsSwing)
{
    // The boss's clip events against the player's death and the boss's wins, with their game times.
    std::vector<std::string> order;
    // Events in the same frame share one game time and so get the same suffix, which is how the
    // final comparison tells simultaneous events from later ones.
    auto at = [](const char* what) { return fmt::format("{} at {:.4f}", what, engine::Time::CurrentTime()); };
    Animators::AnimationEventHandler& bossRelay = *boss->BaseUnitData().AnimationEventHandler;
    bossRelay.OnPunchEvent += [&] { order.push_back(at("punch frame")); };
    bossRelay.OnFinishAttackEvent += [&] { order.push_back(at("swing ends")); };
    player->OnDieEvent += [&] { order.push_back(at("player dies")); };
    boss->OnWinEvent += [&] { order.push_back(at("boss wins")); };
    RunToTheBoss(9);
    EXPECT_TRUE(order.empty()) << "the attack starts with the swing, not with the knock-out";
    RunUntil([&] { return !order.empty(); }, 60 * 3);
    ASSERT_FALSE(order.empty()) << "the boss's punch never landed";
    // Keeps the time with its separator: from "punch frame at 7.2500" it takes " at 7.2500".
    // Skipping those four leading characters below leaves a plain number for stod.
    const std::string punch = order[0].substr(order[0].find(" at "));
    EXPECT_GT(std::stod(punch.substr(4)), reachedAt) << "the punch lands after the swing has begun";
    // The shipped clips cut the swing short with the celebration, so its end is called as its clip would.
    context.Frames(10);
    bossRelay.OnFinishAttack();
    // An empty name yields just the suffix. No frame has run since OnFinishAttack, so the time
    // still matches its events, while the ten frames before it keep this time apart from the
    // punch's.
    const std::string end = at("");
    EXPECT_EQ(order, (std::vector<std::string>{"punch frame" + punch, "player dies" + punch, "boss wins" + punch,
                                               "swing ends" + end, "boss wins" + end}));
}

TEST_F(BossFinisherTest, AfterTheWinningTapThePlayerTurnsToTheLookPointInHalfASecond)
{
    RunToTheBoss(10);
    EventTimes thrown(boss->OnDieEvent);
    const glm::vec3 look = Find("CameraRig")->GetComponent<Gameplay::CameraController>()->LookPoint().Position();
    // Angle in degrees between the player's forward and the direction to the look point, ignoring
    // height. Facing (0, 1) with the point straight behind at (0, -1) gives a dot product of -1,
    // so 180 degrees. The clamp is needed because rounding can push the product just past 1, where
    // acos returns NaN.
    auto offFacing = [&] {
        const glm::vec3 at = player->GetTransform().Position();
        const glm::vec3 forward = player->GetTransform().Forward();
        const glm::vec2 want = glm::normalize(glm::vec2(look.x - at.x, look.z - at.z));
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(forward.x, forward.z)), want), -1.0f, 1.0f)));
    };
    ASSERT_GT(offFacing(), 90.0f) << "the look point lies behind the runner";
    QuickTaps(6);
    ASSERT_EQ(thrown.Count(), 1u);
    // The wait goes by game time, which runs 1.6 times as fast during the flight: 0.25 seconds
    // pass in about 10 frames instead of 15.
    RunUntil([&] { return engine::Time::CurrentTime() >= thrown.First() + 0.25; });
    EXPECT_GT(offFacing(), 5.0f) << "still turning halfway";
    RunUntil([&] { return engine::Time::CurrentTime() >= thrown.First() + 0.5 + 1.0 / 60.0; });
    EXPECT_LT(offFacing(), 0.5f);
}

TEST_F(BossFinisherTest, TheTimeScaleReturnsTo1HoweverTheFlightIsCutShort)
{
    struct Case
    {
        const char* name;
        std::function<void()> cut;
    };
    // The lambdas capture this and read level or player only when called, so each acts on the
    // track built for its own case, not on the one that stood when the table was made.
    const Case cases[] = {
        {"the level is unloaded", [this] { engine::Object::Destroy(level->GetGameObject()); }},
        {"the level is switched off", [this] { level->GetGameObject().SetActive(false); }},
        {"the player dies", [this] { player->Die(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTrack();
        RunToTheBoss(10);
        QuickTaps(6);
        // The flight must be under way with the scale raised, or the final check would pass
        // without anything having been restored.
        context.Frames(3);
        ASSERT_TRUE(finisher->IsBossFlying());
        ASSERT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f);
        c.cut();
        // The cut gets one frame to take effect. The level may be gone after it, so only the
        // global time scale is read from here on.
        context.Frame();
        EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    }
}

TEST_F(BossFinisherTest, AFlightThatNeverRestsEndsAtItsCapAndTheZonesStayQuietAfterwards)
{
    RunToTheBoss(10);
    // With -1 the ragdoll reports no rest, which leaves the cap to end the flight. The field is
    // set before the taps throw the boss.
    testing_support::SetFields(*boss->GetComponentInChildren<Unit::EnemyRagdoll>(true), {{"_movingSensevity", -1.0}});
    EventTimes rests(boss->OnStopMovingEvent);
    EventTimes wins(player->OnWinEvent);
    QuickTaps(6);
    ASSERT_TRUE(finisher->IsBossFlying());
    const double thrown = engine::Time::CurrentTime();
    // Twelve game seconds at a scale of 1.6 take about 450 frames, well below the default limit of
    // 1800.
    RunUntil([this] { return !finisher->IsBossFlying(); });
    const double ended = engine::Time::CurrentTime();
    EXPECT_EQ(rests.Count(), 0u) << "the spine never rested";
    // The tolerance is one frame of game time at the raised scale, about 0.027 seconds.
    EXPECT_NEAR(ended - thrown, 12.0, 1.6 / 60.0) << "twelve seconds of game time";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(brain->LiveCamera(), Shot("FinalCamera"));

    // The spine still moves over the ruler, but the closed zones bring no factor back.
    const size_t shown = shownFactors.size();
    Unit::BossSpine& spine = *boss->GetComponentInChildren<Unit::BossSpine>(true);
    // The zones are called by hand, so the result doesn't depend on where the spine happens to be
    // when the flight ends.
    for (Gameplay::MoneyMultiplayer* zone :
         Find("Finisher/FinishRuler")->GetComponentsInChildren<Gameplay::MoneyMultiplayer>())
        zone->SetMultiply(spine);
    EXPECT_EQ(shownFactors.size(), shown);
    context.RunSeconds(0.5);
    EXPECT_EQ(text->GetTransform().LocalScale().x, 0.0f);

    RunUntil([&] { return wins.Count() > 0; }, 60 * 4);
    ASSERT_EQ(wins.Count(), 1u) << "the player finishes after the capped flight";
    // Without a rest event, the delay to the player's finish is measured from the end of the
    // flight.
    EXPECT_NEAR(wins.First() - ended, 2.0, 1.0 / 30.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

} // namespace
