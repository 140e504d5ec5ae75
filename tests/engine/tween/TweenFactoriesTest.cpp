/*
 * Runs the tween factories one by one and checks which value each of them writes, in which space,
 * and that it leaves other values alone. Transforms come from the engine, while bodies, materials,
 * groups and labels are simple fakes whose fields a test can read and set. A typical test sets the
 * start values, creates tweens, runs to the middle and then to the end, comparing both times.
 * Start values must be in place before the first frame, unless a delay holds the tween back. A
 * last test uses a real Rigidbody, where the physics step lies between the tween and the result.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestTargets.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace tween_test;

namespace {

constexpr float TOLERANCE = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// Every tween here is linear over 1 s; the checks are half-way (frame 30) and at the end (frame 60).
class TweenFactoriesTest : public ::testing::Test
{
protected:
    Transform& NewTransform(const char* name = "Tweened", Transform* parent = nullptr)
    {
        return GameObject::Create(name, parent).GetTransform();
    }
    // HalfWay adds 30 frames to wherever the clock stands, whereas ToTheEnd fills up to frame 60
    // in total. HalfWay therefore belongs first in a test, and ToTheEnd can follow any shorter
    // run.
    void HalfWay() { context.Frames(30); }
    void ToTheEnd() { context.Frames(60 - static_cast<int>(Time::FrameCount())); }

    testing_support::SceneTestContext context;
};

TEST_F(TweenFactoriesTest, WorldAndLocalMovesUnderAMovedParent)
{
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    Transform& world = NewTransform("World", &parent);
    Transform& local = NewTransform("Local", &parent);
    // Both children start at the parent's origin, world (10, 0, 0). The world move to (12, 2, 0)
    // passes (11, 1, 0) and ends at local (2, 2, 0); the local move to (2, 2, 0) ends at that same
    // world point.
    Tweens::Move(world, {12.0f, 2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMove(local, {2.0f, 2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    HalfWay();
    ExpectNear(world.Position(), {11.0f, 1.0f, 0.0f}, "world half-way");
    ExpectNear(local.LocalPosition(), {1.0f, 1.0f, 0.0f}, "local half-way");
    ToTheEnd();
    ExpectNear(world.LocalPosition(), {2.0f, 2.0f, 0.0f}, "world end, seen locally");
    ExpectNear(local.Position(), {12.0f, 2.0f, 0.0f}, "local end, seen in the world");
}

TEST_F(TweenFactoriesTest, SingleAxisMovesLeaveTheOtherAxesToOthers)
{
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({0.0f, 0.0f, 5.0f});
    Transform& transform = NewTransform("Tweened", &parent);
    // Each tween must write its own axis alone, or the last to run would undo the other two. MoveZ
    // works in world space, from the parent's 5 to 7, so it shows 6 half-way and 7 - 5 = 2 locally
    // at the end.
    Tweens::LocalMoveX(transform, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveY(transform, 4.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveZ(transform, 7.0f, 1.0f).SetEase(Ease::Linear);
    HalfWay();
    ExpectNear(transform.Position(), {1.0f, 2.0f, 6.0f}, "three axes at once");
    ToTheEnd();
    ExpectNear(transform.LocalPosition(), {2.0f, 4.0f, 2.0f}, "end");
}

TEST_F(TweenFactoriesTest, RotationsTurnTheShortestWay)
{
    Transform& local = NewTransform("Local");
    Transform& world = NewTransform("World");
    // 0 to 270 degrees is a quarter turn back, not three quarters forward.
    Tweens::LocalRotate(local, glm::vec3(0.0f, 0.0f, 270.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::Rotate(world, Transform::QuatFromEuler({0.0f, 90.0f, 0.0f}), 1.0f).SetEase(Ease::Linear);
    HalfWay();
    // Half of the quarter turn back is -45, which reads as 315; turning forward would show 135.
    ExpectNear(local.LocalEulerAngles(), {0.0f, 0.0f, 315.0f}, "local half-way");
    ExpectNear(world.EulerAngles(), {0.0f, 45.0f, 0.0f}, "world half-way");
    ToTheEnd();
    ExpectNear(local.LocalEulerAngles(), {0.0f, 0.0f, 270.0f}, "local end");
    ExpectNear(world.Forward(), {1.0f, 0.0f, 0.0f}, "world end");
}

TEST_F(TweenFactoriesTest, LookAtAimsFromWhereTheObjectStandsWhenItStarts)
{
    Transform& transform = NewTransform();
    // The delay holds the start back until frame 30, and the object is moved at frame 10. An aim
    // taken at creation, from the origin, would end diagonally between +x and +z.
    Tweens::LookAt(transform, {5.0f, 0.0f, 5.0f}, 0.5f).SetDelay(0.5f);
    context.Frames(10);
    transform.SetPosition({5.0f, 0.0f, 0.0f}); // from here the point lies straight ahead (+z)...
    transform.SetRotation(Transform::QuatFromEuler({0.0f, 90.0f, 0.0f})); // ...and the object faces +x
    ToTheEnd();
    ExpectNear(transform.Forward(), {0.0f, 0.0f, 1.0f}, "faces the point");
}

TEST_F(TweenFactoriesTest, UniformAndVectorScale)
{
    Transform& uniform = NewTransform("Uniform");
    Transform& vector = NewTransform("Vector");
    uniform.SetLocalScale(glm::vec3(2.0f));
    Tweens::Scale(uniform, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(vector, glm::vec3(3.0f, 1.0f, 2.0f), 1.0f).SetEase(Ease::Linear);
    HalfWay();
    ExpectNear(uniform.LocalScale(), glm::vec3(1.0f), "uniform half-way");
    ExpectNear(vector.LocalScale(), {2.0f, 1.0f, 1.5f}, "vector half-way");
    ToTheEnd();
    // Compared exactly, as the last write must be the target itself and not a value close to it.
    EXPECT_EQ(uniform.LocalScale(), glm::vec3(0.0f));
}

TEST_F(TweenFactoriesTest, BodyMovesGoThroughMovePositionEveryStep)
{
    FakeBody& body = GameObject::Create("Body").AddComponent<FakeBody>();
    body.position = {1.0f, 0.0f, 3.0f};
    Tweens::MoveBody(body, {3.0f, 0.0f, 3.0f}, 1.0f).SetEase(Ease::Linear);
    HalfWay();
    // One recorded move per frame is expected. ASSERT also ends the test before back() could be
    // called on an empty list.
    ASSERT_EQ(body.moves.size(), 30u);
    ExpectNear(body.moves.back(), {2.0f, 0.0f, 3.0f}, "half-way");
    ToTheEnd();
    EXPECT_EQ(body.moves.size(), 60u);
    EXPECT_EQ(body.moves.back(), glm::vec3(3.0f, 0.0f, 3.0f));
}

TEST_F(TweenFactoriesTest, MaterialFloatsByName)
{
    FakeMaterial& material = GameObject::Create("Renderer").AddComponent<FakeMaterial>();
    material.floats["_RimLigInt"] = 1.0f;
    material.floats["_Other"] = 7.0f;
    Tweens::FloatProperty(material, "_RimLigInt", 0.0f, 1.0f).SetEase(Ease::Linear);
    HalfWay();
    EXPECT_NEAR(material.floats["_RimLigInt"], 0.5f, TOLERANCE);
    EXPECT_EQ(material.floats["_Other"], 7.0f);
    // Half the duration is left, so the material still counts as a target.
    EXPECT_TRUE(Tweens::IsTweening(material));
}

TEST_F(TweenFactoriesTest, FadesWorkOnGroupsAndOnColoursWithoutTouchingTheOtherChannels)
{
    FakeGroup& group = GameObject::Create("Group").AddComponent<FakeGroup>();
    FakeLabel& label = GameObject::Create("Label").AddComponent<FakeLabel>();
    FakeLabel& tinted = GameObject::Create("Tinted").AddComponent<FakeLabel>();
    group.alpha = 0.0f;
    Tweens::Fade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Tint(tinted, Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    context.Frames(10);
    label.color = Color(1.0f, 0.0f, 0.0f, label.color.a); // someone recolours it during the fade
    context.Frames(20);
    EXPECT_NEAR(group.alpha, 0.5f, TOLERANCE);
    // The fade must take the current colour at each write and change alpha alone. Writing back a
    // whole colour stored at the start would undo the recolouring from frame 10.
    EXPECT_EQ(label.color.r, 1.0f);
    EXPECT_EQ(label.color.g, 0.0f);
    EXPECT_NEAR(label.color.a, 0.5f, TOLERANCE);
    EXPECT_NEAR(tinted.color.r, 0.5f, TOLERANCE);
    EXPECT_NEAR(tinted.color.a, 0.5f, TOLERANCE);
    ToTheEnd();
    EXPECT_EQ(tinted.color, Color(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(TweenFactoriesTest, AnyValueThroughAGetterAndASetter)
{
    struct Owner : Behaviour
    {
        float power = 10.0f;
        glm::vec3 offset{0.0f};
    };
    Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
    // Passing the owner as the target ties both tweens to it, so Kill(owner) finds them and
    // returns 2. The same call serves a float and a vector: 10 to 20 is 15 half-way, and 0 to -4
    // is -2.
    Tweens::To(
        owner, [&] { return owner.power; }, [&](float value) { owner.power = value; }, 20.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        owner, [&] { return owner.offset; }, [&](glm::vec3 value) { owner.offset = value; }, glm::vec3(0, -4, 0), 1.0f)
        .SetEase(Ease::Linear);
    HalfWay();
    EXPECT_NEAR(owner.power, 15.0f, TOLERANCE);
    ExpectNear(owner.offset, {0.0f, -2.0f, 0.0f}, "vector half-way");
    EXPECT_EQ(Tweens::Kill(owner), 2) << "the owner is the target";
}

TEST_F(TweenFactoriesTest, AGetterAndSetterTweenStopsWhenItsOwnerIsDestroyed)
{
    struct Owner : Behaviour
    {
        float value = 0.0f;
    };
    Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
    int writesAfterDestroy = 0;
    Tween tween = Tweens::To(
        owner, [&] { return owner.value; },
        [&](float value) {
            // Counts a setter call made after the owner's destruction; the frame that follows it
            // must end the tween without one.
            if (!owner.IsAlive())
                ++writesAfterDestroy;
            owner.value = value;
        },
        1.0f, 1.0f);
    context.Frames(5);
    Object::DestroyImmediate(&owner);
    context.Frame();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(writesAfterDestroy, 0);
}

} // namespace

namespace {

TEST(TweenRigidbodyTest, AKinematicBodyFollowsItsTweenThroughThePhysicsStep)
{
    testing_support::SceneTestContext context;
    GameObject& player = GameObject::Create("Player");
    Rigidbody& body = player.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    player.AddComponent<BoxCollider>();
    Tweens::MoveBody(body, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    context.Frames(30);
    // After 30 frames the tween has asked for x = 1, but the body gets there only with the next
    // physics step, hence a range from 0.8 to 1.
    EXPECT_LT(body.CurrentPosition().x, 1.0f) << "a moved body arrives in the next physics step";
    EXPECT_GT(body.CurrentPosition().x, 0.8f);
    // This reaches frame 70, ten past the tween's end, which leaves time for physics to bring both
    // body and transform to the target.
    context.Frames(40);
    EXPECT_NEAR(body.CurrentPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(player.GetTransform().Position().x, 2.0f, 1e-4f);
}

} // namespace
