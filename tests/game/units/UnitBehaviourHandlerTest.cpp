/*
 * Checks how a behaviour handler switches a unit between idle, moving, win and death, and how the
 * moving behaviour pushes the body and turns the model. The fixture builds a unit with a recording
 * driver and hands its data record to the handler; the tests then switch behaviours, change the
 * record and tick by hand. Results are read from the driver's call log, the rigidbody and the
 * model transform. InitBehaviors comes before the first switch, and velocities produced by a
 * physics tick are read after a fixed step.
 */
#include "TestUnits.h"
#include "UnitTestScene.h"

#include "game/units/IdleBehavior.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerBehaviourHandler.h"
#include "game/units/PlayerDeathBehavior.h"
#include "game/units/WinBehavior.h"

#include <glm/geometric.hpp>

using namespace units_test;

namespace {

using Calls = std::vector<std::string>;

class UnitBehaviourHandlerTest : public UnitTest
{
protected:
    // The handler is built from the unit's own record, so `made` has to be declared before
    // `handler`: members are constructed in declaration order.
    UnitBehaviourHandlerTest() : handler(made.unit->BaseUnitData()) {}

    TestUnitObject made;
    Behavior::PlayerBehaviourHandler handler;
};

TEST_F(UnitBehaviourHandlerTest, InitEntersIdleOnceAndRegistersEveryKind)
{
    EXPECT_EQ(handler.CurrentBehavior(), nullptr);
    handler.InitBehaviors();
    EXPECT_TRUE(handler.IsCurrent<Behavior::IdleBehavior>());
    EXPECT_EQ(made.driver->calls, Calls{"Idle"});
    // One instance per kind, reused by every switch.
    Behavior::BaseBehavior* moving = &handler.GetBehavior<Behavior::MovingBehavior>();
    handler.SetMovingBehavior();
    handler.SetIdleBehavior();
    handler.SetMovingBehavior();
    EXPECT_EQ(handler.CurrentBehavior(), moving);
    EXPECT_NO_THROW(handler.GetBehavior<Behavior::WinBehavior>());
    EXPECT_NO_THROW(handler.GetBehavior<Behavior::PlayerDeathBehavior>());
}

TEST_F(UnitBehaviourHandlerTest, SwitchingToTheCurrentBehaviourRunsItsExitAndEnterAgain)
{
    handler.InitBehaviors();
    handler.SetIdleBehavior();
    // Idle is the default, so init, the explicit switch and the default switch log one Idle each.
    handler.SetBehaviorByDefault();
    EXPECT_EQ(made.driver->calls, (Calls{"Idle", "Idle", "Idle"}));
    handler.SetMovingBehavior();
    handler.SetMovingBehavior();
    EXPECT_EQ(made.driver->calls, (Calls{"Idle", "Idle", "Idle", "Run", "Run"}));
    // Moving's exit ran in between: the body was stopped and made kinematic.
    EXPECT_TRUE(made.body->IsKinematic());
}

TEST_F(UnitBehaviourHandlerTest, AKindThatWasNeverRegisteredIsAnError)
{
    // The base handler does not register the player's death, so the lookup throws even after
    // InitBehaviors.
    Behavior::UnitBehaviourHandler plain(made.unit->BaseUnitData());
    plain.InitBehaviors();
    EXPECT_THROW(plain.GetBehavior<Behavior::PlayerDeathBehavior>(), std::logic_error);
}

TEST_F(UnitBehaviourHandlerTest, ThePlayerDeathPlaysOnlyThroughAPlayerDriver)
{
    handler.InitBehaviors();
    handler.SetDeathBehavior();
    EXPECT_TRUE(handler.IsCurrent<Behavior::PlayerDeathBehavior>());
    // RecordingAnimator is not a player driver: the death becomes current but logs no Die, and the
    // one Idle comes from InitBehaviors.
    EXPECT_EQ(made.driver->calls, Calls{"Idle"});
}

TEST_F(UnitBehaviourHandlerTest, WinPlaysTheWinAnimation)
{
    handler.InitBehaviors();
    handler.SetWinBehavior();
    EXPECT_EQ(made.driver->calls, (Calls{"Idle", "Win"}));
}

TEST_F(UnitBehaviourHandlerTest, TicksReachOnlyTheCurrentBehaviour)
{
    // Before InitBehaviors there is nothing to tick.
    EXPECT_NO_THROW(handler.TickBehavior());
    EXPECT_NO_THROW(handler.PhysicsTickBehavior());
    handler.InitBehaviors();
    // Idle must ignore this direction, which the moving behaviour would turn into velocity along z
    // at a non-zero speed.
    made.unit->BaseUnitData().MovingDirection = glm::vec3(0, 0, 1);
    handler.PhysicsTickBehavior();
    context.FixedStep();
    EXPECT_EQ(made.body->Velocity().z, 0.0f) << "idle pushes nothing";
}

class MovingBehaviorTest : public UnitBehaviourHandlerTest
{
protected:
    MovingBehaviorTest()
    {
        // With gravity on, the fixed step would also change y, and the vertical results would no
        // longer be plain sums.
        made.body->SetUseGravity(false);
        handler.InitBehaviors();
        handler.SetMovingBehavior();
    }
    Unit::BaseUnitData& Data() { return made.unit->BaseUnitData(); }
};

TEST_F(MovingBehaviorTest, ThePushSetsTheHorizontalVelocityAndAddsToTheVertical)
{
    struct Case
    {
        glm::vec3 velocity;
        glm::vec3 direction;
        float speed;
        glm::vec3 expected;
    };
    // In the third case x becomes 0.6 * 10 = 6 and z 0.8 * 10 = 8 whatever they were, while y
    // keeps its old 1 and gains 0.5 * 10, giving 6. In the second the old x and z vanish but the
    // fall of -2 stays.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 5.0f, {0, 0, 5}},
        {{3, -2, 9}, {0, 0, 1}, 5.0f, {0, -2, 5}},
        {{1, 1, 1}, {0.6f, 0.5f, 0.8f}, 10.0f, {6, 6, 8}},
        // Not normalised: a longer steering vector moves faster.
        {{0, 0, 0}, {0, 0, 3}, 2.0f, {0, 0, 6}},
    };
    for (const Case& c : cases) {
        made.body->SetVelocity(c.velocity);
        Data().MovingDirection = c.direction;
        Data().Speed = c.speed;
        handler.PhysicsTickBehavior();
        context.FixedStep();
        const glm::vec3 velocity = made.body->Velocity();
        EXPECT_NEAR(velocity.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(velocity.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(velocity.z, c.expected.z, 1e-4f);
    }
}

TEST_F(MovingBehaviorTest, LeavingStopsTheBodyAndMakesItKinematicBeforeTheNextBehaviourStarts)
{
    made.body->SetVelocity(glm::vec3(1, 0, 5));
    // Both start at values the probe must overwrite, so a skipped Enter fails the checks too.
    bool kinematicOnEnter = false;
    glm::vec3 velocityOnEnter(-1.0f);
    made.driver->calls.clear();
    // The next behaviour's Enter sees the body already stopped.
    struct Probe : Behavior::BaseBehavior
    {
        using BaseBehavior::BaseBehavior;
        bool* kinematic = nullptr;
        glm::vec3* velocity = nullptr;
        void Enter() override
        {
            *kinematic = BaseUnitData.Body->IsKinematic();
            *velocity = BaseUnitData.Body->Velocity();
        }
        void Tick() override {}
        void PhysicsTick() override {}
        void Exit() override {}
    } probe(Data());
    // Enter writes through these pointers, so they are set before the switch.
    probe.kinematic = &kinematicOnEnter;
    probe.velocity = &velocityOnEnter;
    handler.SetBehavior(probe);
    EXPECT_TRUE(kinematicOnEnter);
    EXPECT_EQ(velocityOnEnter, glm::vec3(0.0f));
    // Kinematic from now on: the push no longer moves it.
    handler.SetMovingBehavior();
    Data().MovingDirection = glm::vec3(0, 0, 1);
    const glm::vec3 before = made.body->Position();
    handler.PhysicsTickBehavior();
    context.FixedStep();
    EXPECT_EQ(made.body->Position(), before);
}

TEST_F(MovingBehaviorTest, TheModelTurnsTowardTheWayTheBodyGoesAtTheRateOfItsSituation)
{
    struct Case
    {
        const char* name;
        glm::vec3 facing;
        glm::vec3 velocity;
        glm::vec3 steering;
        float ratio; // the rate the case must use
    };
    const Case cases[] = {
        {"off the steering direction: turn rate", {0, 0, 1}, {4, 0, 0}, {0, 0, 1}, 10.0f},
        {"along the steering direction: forward rate", {1, 0, 0}, {0, 0, 5}, {0, 0, 2}, 5.0f},
    };
    context.Frame(); // a frame sets the delta time the turn uses
    const float deltaTime = static_cast<float>(engine::Time::DeltaTime());
    engine::Transform& model = *Data().ModelTransform;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetForward(c.facing);
        made.body->SetVelocity(c.velocity);
        Data().MovingDirection = c.steering;
        handler.TickBehavior();
        const glm::vec3 actual = glm::normalize(c.velocity);
        // The facing covers a fraction, rate * delta time, of the straight line to the travel
        // direction and is then normalised. At 1/60 s the turn rate gives 10/60 = 1/6, so (0, 0,
        // 1) heading for (1, 0, 0) becomes (1/6, 0, 5/6) before normalising.
        const glm::vec3 expected = glm::normalize(c.facing + (actual - c.facing) * (c.ratio * deltaTime));
        EXPECT_NEAR(glm::dot(model.Forward(), expected), 1.0f, 1e-5f);
    }
}

TEST_F(MovingBehaviorTest, StandingStillKeepsTheFacingWhileTheFractionIsBelowOne)
{
    engine::Transform& model = *Data().ModelTransform;
    model.SetForward(glm::normalize(glm::vec3(1, 0, 1)));
    made.body->SetVelocity(glm::vec3(0.0f));
    Data().MovingDirection = glm::vec3(0, 0, 1);
    context.Frame();
    // With no velocity the target is the zero vector, so a fraction f leaves facing * (1 - f):
    // shorter, but the same direction once normalised.
    handler.TickBehavior();
    EXPECT_NEAR(glm::dot(model.Forward(), glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-5f);
    // A fraction of 1 turns fully toward no movement: the facing stays rather than collapsing.
    Data().TurnRotateRatio = 1000.0f;
    // Both rates are raised so that the fraction passes 1 whichever applies: 1000 / 60 is about
    // 16.7.
    Data().ForwardRotateRatio = 1000.0f;
    handler.TickBehavior();
    EXPECT_NEAR(glm::dot(model.Forward(), glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-5f);
}

} // namespace
