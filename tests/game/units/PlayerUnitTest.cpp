/*
 * Runs the player prefab through a level: waiting, running, steering by drag, punching, gaining
 * and losing power, dying and finishing. MakePlayer must come first in each test, because the
 * helpers reach through the unit it stores. Calls such as StartRun or OnFinish switch the
 * behaviour at once, while movement, fades and delayed events need the scene to advance. Several
 * tests compare what a listener sees during an event with the state afterwards, since the order of
 * the two is part of the contract.
 */
#include "TestUnits.h"
#include "UnitTestScene.h"

#include "engine/animation/Animator.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/CameraEvents.h"
#include "game/units/IdleBehavior.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerAnimator.h"
#include "game/units/PlayerDeathBehavior.h"
#include "game/units/PlayerUnit.h"
#include "game/units/WinBehavior.h"

#include <fmt/format.h>

#include <algorithm>

using namespace units_test;

namespace {

class PlayerUnitTest : public UnitTest
{
protected:
    // The player prefab standing on a floor, with the given side borders, after its first frame.
    void MakePlayer(glm::vec2 borders = {-2.0f, 2.0f}, const std::string& extraObjects = "")
    {
        // The borders go in as an override because the component should already have them when its
        // first frame runs. Doubled braces are the formatter's escape for literal ones.
        const std::string player = fmt::format(
            R"({{"name": "Player", "prefab": "prefabs/Player.json", "overrides": [{{"path": "", "component":
            "PlayerUnit", "fields": {{"_playerUnitData": {{"SideBorders": [{}, {}]}}}}}}]}})",
            borders.x, borders.y);
        // Each call replaces the objects of the last one.
        for (engine::GameObject* root : roots)
            engine::Object::DestroyImmediate(root);
        // The floor is root 0 and the player root 1. Extra objects are put straight after the
        // player, so a non-empty string has to bring its own leading comma.
        roots = Build(fmt::format("[{}, {}{}]", FLOOR, player, extraObjects));
        unit = roots[1]->GetComponent<Unit::PlayerUnit>();
        context.Frame();
    }

    Behavior::PlayerBehaviourHandler& Handler() { return *unit->BehaviourHandler(); }
    // Reaches the animator through the unit's own data, so the tests see the parameters and states
    // that the unit's behaviours really drive.
    engine::Animator& StateMachine() { return *unit->BaseUnitData().BaseAnimator->GetAnimator(); }
    glm::vec3 Position() { return unit->GetTransform().Position(); }
    float Power() { return unit->PowerHandler()->CurrentPowerValue(); }

    Unit::PlayerUnit* unit = nullptr;
    std::vector<engine::GameObject*> roots;
};

TEST_F(PlayerUnitTest, WaitsIdleUntilTheRunStartsThenRunsForwardAtItsSpeed)
{
    MakePlayer();
    EXPECT_TRUE(Handler().IsCurrent<Behavior::IdleBehavior>());
    context.RunSeconds(0.5);
    // Half a second without StartRun must leave the player where it was, which shows that the run
    // does not start by itself.
    EXPECT_NEAR(Position().z, 0.0f, 1e-3f);

    unit->StartRun();
    EXPECT_TRUE(unit->IsRunning());
    EXPECT_TRUE(Handler().IsCurrent<Behavior::MovingBehavior>());
    EXPECT_EQ(unit->BaseUnitData().MovingDirection, glm::vec3(0, 0, 1));
    context.RunSeconds(0.5); // settle into the stride
    const float z = Position().z;
    context.RunSeconds(1.0);
    // Distance is measured between two moments of steady running, so the start-up does not count.
    // The tolerance covers small differences from stepping.
    EXPECT_NEAR(Position().z - z, unit->BaseUnitData().Speed * 1.0f, 0.15f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f) << "no drag, no sideways move";
    EXPECT_TRUE(StateMachine().GetBool("Run"));
}

TEST_F(PlayerUnitTest, DragsSteerWithinTheSideBorders)
{
    struct Case
    {
        const char* name;
        glm::vec2 borders;
        float dragPixels; // to the right when positive, over 20 frames
        float minX;
        float maxX;
    };
    // The last two rows isolate the clamp. With borders {0, 0} even a full-width drag has 0 as its
    // only allowed target, and with {1, 3} a drag of nothing still moves the player from 0 to 1.
    const Case cases[] = {
        // Each step approaches its clamped target only part of the way, so a drag ends just short of the border.
        {"a long drag right stops at the right border", {-2, 2}, 1080, 1.98f, 2.0f},
        {"a long drag left stops at the left border", {-2, 2}, -1080, -2.0f, -1.98f},
        {"a short drag right moves part of the way", {-2, 2}, 200, 0.2f, 1.5f},
        {"a short drag left moves part of the way", {-2, 2}, -200, -1.5f, -0.2f},
        {"borders left at zero keep every target at zero", {0, 0}, 1080, 0.0f, 0.0f},
        {"an off-centre track pulls the player inside it", {1, 3}, 0, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlayer(c.borders);
        unit->StartRun();
        context.Frames(3);
        float lowest = Position().x;
        float highest = Position().x;
        // Records the extremes over the whole drag, because an overshoot that came back before the
        // end would not show in the final position.
        auto track = [&] {
            lowest = std::min(lowest, Position().x);
            highest = std::max(highest, Position().x);
        };
        engine::Input::QueuePointer(engine::PointerPhase::Down, {540, 900});
        context.Frame();
        for (int i = 1; i <= 20; ++i) {
            // The drag is spread evenly: 1080 pixels become 54 per frame and 200 become 10, so the
            // steering gets many small steps, not one jump.
            engine::Input::QueuePointer(engine::PointerPhase::Move, {540 + c.dragPixels * i / 20.0f, 900});
            context.Frame();
            track();
        }
        engine::Input::QueuePointer(engine::PointerPhase::Up, {540 + c.dragPixels, 900});
        // Thirty frames after the release let the player close in on its last target before the
        // final position is read.
        for (int i = 0; i < 30; ++i) {
            context.Frame();
            track();
        }
        const float x = Position().x;
        EXPECT_GE(x, c.minX - 1e-3f);
        EXPECT_LE(x, c.maxX + 1e-3f);
        // The player starts at x = 0, which lies outside the borders {1, 3}. Including 0 in the
        // bound allows for that start: min(1, 0) = 0.
        EXPECT_GE(lowest, std::min(c.borders.x, 0.0f) - 1e-3f) << "never past the left border";
        EXPECT_LE(highest, std::max(c.borders.y, 0.0f) + 1e-3f) << "never past the right border";
        // By now 54 frames have run, about 0.9 s, so steering must not have held up the forward
        // movement.
        EXPECT_GT(Position().z, 3.0f) << "the run went on while steering";
    }
}

TEST_F(PlayerUnitTest, ARemovalToExactlyZeroKillsAndThePopupsSeeTheAmountFirst)
{
    MakePlayer();
    unit->StartRun();
    context.Frames(10);
    // Each entry pairs the signed amount with the power read inside the handler, which shows
    // whether the announcement came before or after the change.
    std::vector<std::pair<float, float>> announced; // (amount, power at the time)
    Unit::PlayerUnit::OnChangePower += [&](Unit::PlayerUnit& who, float amount) {
        EXPECT_EQ(&who, unit);
        announced.emplace_back(amount, Power());
    };
    EventTimes deaths(unit->OnDieEvent);
    // Starts as true so that a handler that never ran would fail the check below.
    bool aliveInHandler = true;
    unit->OnDieEvent += [&] { aliveInHandler = unit->IsAlive(); };

    // The player starts with 5. Taking 2 leaves 3 and it lives; taking 3 more lands on exactly 0,
    // which already counts as death.
    unit->RemovePower(2.0f);
    EXPECT_EQ(deaths.Count(), 0u);
    unit->RemovePower(3.0f);
    EXPECT_EQ(Power(), 0.0f);
    EXPECT_EQ(deaths.Count(), 1u);
    EXPECT_FALSE(aliveInHandler);
    // Removals are announced as negative amounts with the power as it was before: 5 for the first
    // and 3 for the second.
    EXPECT_EQ(announced, (std::vector<std::pair<float, float>>{{-2.0f, 5.0f}, {-3.0f, 3.0f}}));

    // Dead: the body stopped at once, the death animation plays, power changes are ignored.
    EXPECT_TRUE(Handler().IsCurrent<Behavior::PlayerDeathBehavior>());
    EXPECT_TRUE(unit->BaseUnitData().Body->IsKinematic());
    // Either answer is accepted, because the trigger no longer has to be set once the state
    // machine has entered the state.
    EXPECT_TRUE(StateMachine().IsTriggerSet("Die") || StateMachine().CurrentStateName() == "Die");
    // A dead player ignores all three calls: no announcement, no change of power and no second
    // death event.
    unit->AddPower(4.0f);
    unit->RemovePower(1.0f);
    unit->Die();
    EXPECT_EQ(Power(), 0.0f);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(deaths.Count(), 1u);
    const float z = Position().z;
    context.RunSeconds(0.5);
    EXPECT_NEAR(Position().z, z, 1e-4f) << "no more running";
}

TEST_F(PlayerUnitTest, AddingPowerAnnouncesThenAdds)
{
    MakePlayer();
    // No power is negative, so a handler that never ran would be noticed.
    float powerWhenAnnounced = -1.0f;
    Unit::PlayerUnit::OnChangePower += [&](Unit::PlayerUnit&, float amount) {
        EXPECT_EQ(amount, 7.0f);
        powerWhenAnnounced = Power();
    };
    int changes = 0;
    unit->PowerHandler()->OnPowerValueChangedEvent += [&changes] { ++changes; };
    unit->AddPower(7.0f);
    // The listener still sees the old 5; the 7 is added afterwards, giving 12 with a single change
    // event.
    EXPECT_EQ(powerWhenAnnounced, 5.0f);
    EXPECT_EQ(Power(), 12.0f);
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayerUnitTest, APunchPlaysOnTheAttackLayerWhileTheRunGoesOn)
{
    MakePlayer();
    unit->StartRun();
    context.RunSeconds(0.5);
    // The cast to a reference throws if the prefab carries another kind of animator, so the test
    // fails here and not at a later weight check.
    auto& driver = dynamic_cast<Animators::PlayerAnimator&>(*unit->BaseUnitData().BaseAnimator);
    int punches = 0;
    unit->BaseUnitData().AnimationEventHandler->OnPunchEvent += [&punches] { ++punches; };
    struct Case
    {
        float enemyOffsetX;
        bool leftPunch;
    };
    // The side comes from the enemy's x relative to the player: only a negative offset chooses the
    // left fist, and straight ahead counts as right. No frame runs between the three attacks, so
    // they merge into one swing and the punch count below is 1, not 3.
    for (const Case& c : {Case{-0.5f, true}, Case{0.5f, false}, Case{0.0f, false}}) {
        TestUnitObject enemy(5.0f, "Enemy");
        enemy.unit->GetTransform().SetPosition(Position() + glm::vec3(c.enemyOffsetX, 0, 1));
        unit->Attack(*enemy.unit);
        EXPECT_EQ(StateMachine().GetBool("LeftPunch"), c.leftPunch) << c.enemyOffsetX;
        engine::Object::DestroyImmediate(&enemy.unit->GetGameObject());
    }
    // Runs exactly as long as the layer's fade takes. The weight is compared with 0.9 and not 1 to
    // leave room for the frame steps.
    context.RunSeconds(driver.LayerTransitionTime());
    EXPECT_GT(driver.AttackLayerWeight(), 0.9f);
    EXPECT_EQ(punches, 1) << "the clip's hit frame reaches the unit's relay";
    EXPECT_TRUE(Handler().IsCurrent<Behavior::MovingBehavior>());
    // The attack layer must not slow the body, so the forward speed stays near its normal value in
    // the middle of a punch.
    EXPECT_NEAR(unit->BaseUnitData().Body->Velocity().z, unit->BaseUnitData().Speed, 0.2f);
}

TEST_F(PlayerUnitTest, OnFinishCelebratesAndEndsTheLevelLater)
{
    engine::GameObject& saw = engine::GameObject::Create("Saw");
    MakePlayer();
    // The null entry checks that switching the saws off passes over empty references.
    unit->PlayerUnitData().Saws = {engine::Ref<engine::GameObject>(&saw), nullptr};
    EventTimes wins(unit->OnWinEvent);
    EventTimes finishes(unit->OnFinishEvent);
    unit->Idle();
    // Read before OnFinish so that the delay of the finish event can be measured from the call
    // itself.
    const double finishedAt = engine::Time::CurrentTime();
    unit->OnFinish();
    EXPECT_EQ(wins.Count(), 1u);
    EXPECT_TRUE(Handler().IsCurrent<Behavior::WinBehavior>());
    EXPECT_TRUE(StateMachine().IsTriggerSet("Win") || StateMachine().CurrentStateName() == "Win");

    // The two runs straddle the delay: at 0.28 s the saw is still on and at 0.32 s it is off.
    context.RunSeconds(Unit::PlayerUnit::SAWS_DISABLE_DELAY - 0.02);
    EXPECT_TRUE(saw.ActiveSelf());
    context.RunSeconds(0.04);
    EXPECT_FALSE(saw.ActiveSelf()) << "the saws go off 0.3 s after the finish";
    context.RunSeconds(3.0);
    ASSERT_EQ(finishes.Count(), 1u);
    // A delayed event fires on a frame, so it may miss its exact time by up to one frame of 1/60
    // s; the tiny extra term absorbs rounding.
    EXPECT_NEAR(finishes.First() - finishedAt, Unit::PlayerUnit::FINISH_EVENT_DELAY, 1.0 / 60.0 + 1e-9);
}

TEST_F(PlayerUnitTest, TheFinalShotSwitchesTheSawsOffUntilThePlayerIsDisabled)
{
    engine::GameObject& first = engine::GameObject::Create("Saw1");
    engine::GameObject& second = engine::GameObject::Create("Saw2");
    MakePlayer();
    unit->PlayerUnitData().Saws = {engine::Ref<engine::GameObject>(&first)};
    // The event is static and names no player, so the unit reacts only because it is subscribed
    // while enabled.
    Unit::CameraEvents::OnFinalCameraEnabling.Invoke();
    context.RunSeconds(0.35);
    EXPECT_FALSE(first.ActiveSelf());

    // The first saw is already off and could show nothing, so a fresh one is used for the second
    // shot.
    unit->PlayerUnitData().Saws = {engine::Ref<engine::GameObject>(&second)};
    unit->SetEnabled(false);
    Unit::CameraEvents::OnFinalCameraEnabling.Invoke();
    context.RunSeconds(0.35);
    EXPECT_TRUE(second.ActiveSelf()) << "a disabled player no longer listens";
}

} // namespace
