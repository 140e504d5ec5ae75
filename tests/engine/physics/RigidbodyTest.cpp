/*
 * Pins down how a Rigidbody answers forces, kinematic moves, freezes, drag, sleep and direct
 * Transform changes, with expected values worked out by hand from mass and step length. The tests
 * follow one pattern: build objects with the fixture, queue an input, run fixed steps, then
 * compare the body and its Transform. Inputs such as AddForce and MovePosition take effect in the
 * following step, so the order of input, step and check matters throughout.
 */
#include "PhysicsTestScene.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

using namespace physics_test;

namespace {

// Seconds per fixed step, which the expected values rely on: gravity adds 9.81 * 0.02 = 0.196 m/s
// downwards each step.
constexpr float STEP = 0.02f;

// Pushes its body every fixed step the way a running unit does: the horizontal velocity is set exactly through a
// velocity change, the vertical one is left to gravity. Records what it saw before each push.
class ForwardPusher : public Behaviour
{
public:
    // Expected to have unit length, so that speed is the resulting horizontal speed.
    glm::vec3 direction{0, 0, 1};
    float speed = 5.0f;
    std::vector<glm::vec3> seen;

    void FixedUpdate() override
    {
        Rigidbody* body = GetComponent<Rigidbody>();
        const glm::vec3 v = body->Velocity();
        seen.push_back(v);
        // Subtracting v sends only what is missing: at z = 4.9 with a goal of 5 the push is 0.1.
        // The y part subtracts nothing, so a level direction leaves the fall speed alone, while a
        // rising one would add up step after step.
        body->AddForce(glm::vec3(direction.x * speed - v.x, direction.y * speed, direction.z * speed - v.z),
                       ForceMode::VelocityChange);
    }
};

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, VelocityChangePushKeepsExactHorizontalVelocityWhileGravityActs)
{
    for (const glm::vec3 direction : {glm::vec3(0, 0, 1), glm::vec3(0.6f, 0, 0.8f)}) {
        GameObject& runner = Make("Runner", glm::vec3(0, 10, 0));
        auto& capsule = runner.AddComponent<CapsuleCollider>();
        capsule.SetCenter(glm::vec3(0, 1, 0));
        // Keeps the capsule upright, so no spin mixes with the measured motion.
        Body(runner).SetFreezeRotation(glm::bvec3(true));
        auto& pusher = runner.AddComponent<ForwardPusher>();
        pusher.direction = direction;

        // Frames, not fixed steps: the number of steps taken is read from the size of seen
        // afterwards.
        context.Frames(40);
        ASSERT_GT(pusher.seen.size(), 20u);
        // The first push starts from rest; from then on every step ends at exactly the set horizontal velocity.
        for (size_t i = 1; i < pusher.seen.size(); ++i) {
            // Exact equality works because the first push starts from zero and later corrections
            // are zero.
            EXPECT_EQ(pusher.seen[i].x, direction.x * 5.0f) << "step " << i;
            EXPECT_EQ(pusher.seen[i].z, direction.z * 5.0f) << "step " << i;
            // Entry i was recorded after i full steps of gravity, so entry 10 expects about
            // -1.962.
            EXPECT_NEAR(pusher.seen[i].y, -9.81f * STEP * static_cast<float>(i), 1e-3f) << "step " << i;
        }
        const float steps = static_cast<float>(pusher.seen.size());
        EXPECT_NEAR(runner.GetTransform().Position().z, direction.z * 5.0f * STEP * steps, 1e-3f);
        // Removes the first runner at once, so the second direction does not start inside it.
        Object::DestroyImmediate(&runner);
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassAndStep)
{
    struct Case
    {
        ForceMode mode;
        glm::vec3 expected; // for (4, 0, 0) on a 2 kg body, one 0.02 s step
    };
    // Only Force and Impulse divide by mass, and only Force and Acceleration multiply by the step.
    // The four x values are 0.04, 0.08, 2 and 4.
    const Case cases[] = {
        {ForceMode::Force, {4.0f / 2.0f * STEP, 0, 0}},
        {ForceMode::Acceleration, {4.0f * STEP, 0, 0}},
        {ForceMode::Impulse, {4.0f / 2.0f, 0, 0}},
        {ForceMode::VelocityChange, {4.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject& ball = Make("Ball", glm::vec3(0, 5, 0));
        Sphere(ball, 0.5f);
        Rigidbody& body = Body(ball, false, false);
        body.SetMass(2.0f);
        context.FixedStep();
        body.AddForce(glm::vec3(4, 0, 0), c.mode);
        EXPECT_EQ(body.Velocity(), glm::vec3(0)) << "applied only in the step";
        context.FixedStep();
        EXPECT_NEAR(body.Velocity().x, c.expected.x, 1e-6f) << static_cast<int>(c.mode);
        EXPECT_EQ(body.Velocity().y, 0.0f);
        // No new force is added here, so a force still stored on the body would raise the velocity
        // again.
        context.FixedStep();
        EXPECT_NEAR(body.Velocity().x, c.expected.x, 1e-6f) << "a force acts for one step only";
        Object::DestroyImmediate(&ball);
    }
}

TEST_F(RigidbodyTest, TorqueImpulseTurnsByInertiaOfTheShape)
{
    GameObject& ball = Make("Ball", glm::vec3(0, 5, 0));
    Sphere(ball, 0.5f);
    Rigidbody& body = Body(ball, false, false);
    body.SetMass(2.0f);
    // Any damping would pull the spin below the exact values checked here.
    body.SetAngularDrag(0.0f);
    body.AddTorque(glm::vec3(0, 1, 0), ForceMode::Impulse);
    context.FixedStep();
    // A solid ball: I = 2/5 m r^2 = 0.2.
    EXPECT_NEAR(body.AngularVelocity().y, 1.0f / 0.2f, 1e-3f);
    // This mode ignores inertia: 1 rad/s is added to the 5 from the impulse, giving 6.
    body.AddTorque(glm::vec3(0, 1, 0), ForceMode::VelocityChange);
    context.FixedStep();
    EXPECT_NEAR(body.AngularVelocity().y, 6.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesInTheNextStepAndPushesWhatIsInTheWay)
{
    GameObject& pusher = Make("Pusher", glm::vec3(0, 0.5f, 0));
    Box(pusher, glm::vec3(1));
    Rigidbody& body = Body(pusher, true);
    // The ball's near side is at x = 0.9, 0.4 away from the box face at 0.5.
    GameObject& ball = Make("Ball", glm::vec3(1.4f, 0.5f, 0));
    Sphere(ball, 0.5f);
    Rigidbody& ballBody = Body(ball, false, false);
    context.FixedStep();

    body.MovePosition(glm::vec3(0.3f, 0.5f, 0));
    body.MoveRotation(Transform::QuatFromEuler(glm::vec3(0, 30, 0)));
    EXPECT_EQ(body.Position(), glm::vec3(0, 0.5f, 0)) << "the move waits for the step";
    context.FixedStep();
    EXPECT_NEAR(glm::distance(pusher.GetTransform().Position(), glm::vec3(0.3f, 0.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(body.Position(), glm::vec3(0.3f, 0.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(pusher.GetTransform().EulerAngles().y, 30.0f, 1e-3f);
    // A step without a new target shows that the speed of the last move does not carry on.
    context.FixedStep();
    EXPECT_NEAR(glm::distance(pusher.GetTransform().Position(), glm::vec3(0.3f, 0.5f, 0)), 0.0f, 1e-5f)
        << "a kinematic body stays at its target";

    // The next move sweeps through the ball: a kinematic body moved this way pushes dynamic bodies.
    body.MovePosition(glm::vec3(0.8f, 0.5f, 0));
    Steps(2);
    // Moving from 0.3 to 0.8 in one step is a speed of 25 m/s, so even a partial transfer to the
    // ball exceeds 1.
    EXPECT_GT(ballBody.Velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, KinematicSwitchStopsTheBodyAndReleasingItStartsFromRest)
{
    GameObject& crate = Make("Crate", glm::vec3(0, 20, 0));
    Box(crate, glm::vec3(1));
    Rigidbody& body = Body(crate);
    Steps(25);
    // 25 steps are half a second of falling, about -4.9 m/s.
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetIsKinematic(true);
    // The velocity is already zero before any step runs.
    EXPECT_EQ(body.Velocity(), glm::vec3(0));
    const glm::vec3 held = crate.GetTransform().Position();
    Steps(10);
    EXPECT_EQ(crate.GetTransform().Position(), held);

    body.SetIsKinematic(false);
    context.FixedStep();
    // One step of gravity from rest is -0.196; had the old fall speed been restored, this would be
    // near -5.
    EXPECT_NEAR(body.Velocity().y, -9.81f * STEP, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity)
{
    GameObject& ball = Make("Ball", glm::vec3(0, 5, 0));
    Sphere(ball, 0.5f);
    Rigidbody& body = Body(ball, false, false);
    body.SetVelocity(glm::vec3(1, 0, 0));
    context.FixedStep();
    ball.GetTransform().SetPosition(glm::vec3(10, 5, 0));
    // The body reports the new place before any step; otherwise the next step could overwrite the
    // Transform with the old pose.
    EXPECT_EQ(body.Position(), glm::vec3(10, 5, 0)) << "the game move is the newer word";
    context.FixedStep();
    // One step at the kept 1 m/s adds 0.02.
    EXPECT_NEAR(ball.GetTransform().Position().x, 10.0f + STEP, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurn)
{
    GameObject& ball = Make("Ball", glm::vec3(0, 5, 0));
    Sphere(ball, 0.5f);
    Rigidbody& body = Body(ball);
    body.SetFreezePosition(glm::bvec3(false, true, false));
    body.SetFreezeRotation(glm::bvec3(true));
    // The y part and gravity must both be suppressed, while x stays free and covers 10 * 0.02 =
    // 0.2.
    body.SetVelocity(glm::vec3(1, 3, 0));
    body.AddTorque(glm::vec3(5, 5, 5), ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 5.0f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 10 * STEP, 1e-5f);
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(ball.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(RigidbodyTest, DragSlowsLikeALossRate)
{
    GameObject& ball = Make("Ball", glm::vec3(0, 5, 0));
    Sphere(ball, 0.5f);
    Rigidbody& body = Body(ball, false, false);
    body.SetDrag(2.0f);
    body.SetVelocity(glm::vec3(10, 0, 0));
    Steps(1);
    // 10 / 1.04 = 9.615. The tolerance is tight enough to reject the explicit form 10 * (1 - 0.04)
    // = 9.6.
    EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + 2.0f * STEP), 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBodyThatRestsOnItsLowestShape)
{
    Ground();
    GameObject& cart = Make("Cart", glm::vec3(0, 3, 0));
    // The cart has no collider of its own; its shape comes entirely from the two children.
    Rigidbody& body = Body(cart);
    GameObject& deck = Make("Deck", glm::vec3(0, 3, 0), &cart.GetTransform());
    Box(deck, glm::vec3(2, 0.2f, 1));
    GameObject& foot = Make("Foot", glm::vec3(0, 2, 0), &cart.GetTransform());
    foot.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Box(foot, glm::vec3(0.5f)); // a unit box after scaling

    // Reaching the limit returns -1, which fails here before the resting positions are read.
    ASSERT_GT(StepUntil([&] { return body.IsSleeping(); }, 400), 0);
    // The foot's bottom sits on the floor, give or take the contact slop.
    EXPECT_NEAR(foot.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(cart.GetTransform().Position().y - foot.GetTransform().Position().y, 1.0f, 1e-4f)
        << "children keep their place on the body";
    EXPECT_EQ(foot.GetComponent<Collider>()->AttachedRigidbody(), &body);
    // The children add shapes to the cart's body rather than collision objects of their own.
    EXPECT_EQ(PhysicsWorld::Current().CollisionObjectCount(), 2) << "floor and one compound body";
}

TEST_F(RigidbodyTest, RestingBodySleepsAndAPushWakesIt)
{
    Ground();
    GameObject& crate = Make("Crate", glm::vec3(0, 0.5f, 0));
    Box(crate, glm::vec3(1));
    Rigidbody& body = Body(crate);
    ASSERT_GT(StepUntil([&] { return body.IsSleeping(); }, 300), 0);
    const glm::vec3 rested = crate.GetTransform().Position();
    Steps(20);
    // Exact equality, since a sleeping body must not drift at all.
    EXPECT_EQ(crate.GetTransform().Position(), rested);

    body.AddForce(glm::vec3(0, 0, 3), ForceMode::VelocityChange);
    context.FixedStep();
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(crate.GetTransform().Position().z, rested.z);
}

TEST_F(RigidbodyTest, AMovingKinematicPlatformWakesAndCarriesWhatSleepsOnIt)
{
    GameObject& platform = Make("Platform", glm::vec3(0, -0.5f, 0));
    Box(platform, glm::vec3(6, 1, 6));
    Rigidbody& lift = Body(platform, true);
    GameObject& crate = Make("Crate", glm::vec3(0, 0.5f, 0));
    Box(crate, glm::vec3(1));
    Rigidbody& body = Body(crate);
    ASSERT_GT(StepUntil([&] { return body.IsSleeping(); }, 300), 0);
    const float rested = crate.GetTransform().Position().y;

    for (int step = 1; step <= 50; ++step) {
        // 0.02 per step over 50 steps lifts the platform by 1 m in one second, which is the rise
        // expected of the crate.
        lift.MovePosition(glm::vec3(0, -0.5f + 0.02f * static_cast<float>(step), 0));
        context.FixedStep();
    }
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(crate.GetTransform().Position().y, rested + 1.0f, 0.05f) << "carried up with the platform";
    Steps(20);
    EXPECT_NEAR(crate.GetTransform().Position().y, rested + 1.0f, 0.05f) << "a stopped platform holds it, no fling";
}

TEST_F(RigidbodyTest, ForcesOnAKinematicBodyAreIgnored)
{
    GameObject& crate = Make("Crate", glm::vec3(0, 1, 0));
    Box(crate, glm::vec3(1));
    Rigidbody& body = Body(crate, true);
    body.AddForce(glm::vec3(0, 100, 0), ForceMode::Impulse);
    Steps(3);
    body.SetIsKinematic(false);
    // With gravity off, only a leftover of the earlier impulse could move the crate after its
    // release.
    body.SetUseGravity(false);
    Steps(2);
    EXPECT_EQ(body.Velocity(), glm::vec3(0)) << "nothing was kept from the kinematic time";
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(0, 1, 0));
}

} // namespace
