/*
 * Moves followers along straight paths of known length, so that the distance travelled can be read
 * off a coordinate. The scene context supplies the frame clock, one helper builds the path and
 * another builds a follower whose settings are read from JSON. A test then hands over the path
 * with SetPath and moves the follower either by running frames or by calling Advance with a chosen
 * time. Position, direction of travel and rotation are checked afterwards.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/tween/PathFollower.h"
#include "engine/tween/SplinePath.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float TOLERANCE = 1e-3f;

class PathFollowerTest : public ::testing::Test
{
protected:
    // A straight path from (0, 0, 0) to (length, 0, 0).
    SplinePath& StraightPath(float length)
    {
        SplinePath& path = GameObject::Create("Path").AddComponent<SplinePath>();
        path.SetPoints({{0, 0, 0}, {length, 0, 0}});
        return path;
    }
    // Settings go through the registered type's ReadFields, so the field names are tested along
    // with the behaviour. A field left out of the JSON keeps its default, which one test relies on
    // for the speed. PathFollower must already be registered, as the result of Find is
    // dereferenced at once.
    PathFollower& NewFollower(const std::string& fields)
    {
        GameObject& object = GameObject::Create("Tooth");
        PathFollower& follower = object.AddComponent<PathFollower>();
        ReadContext read("levels/Test.json");
        ComponentRegistry::Instance().Find("PathFollower")->ReadFields(follower, Json::parse(fields), read);
        return follower;
    }

    testing_support::SceneTestContext context;
};

TEST_F(PathFollowerTest, TravelsAtItsSpeedFacingTheWayItGoes)
{
    SplinePath& path = StraightPath(10.0f);
    PathFollower& follower = NewFollower(R"({"_speed": 2})");
    follower.SetPath(&path);
    Transform& transform = follower.GetTransform();
    EXPECT_NEAR(transform.Position().x, 0.0f, TOLERANCE) << "placed at the start at once";
    context.Frames(60); // it starts and moves from the first frame on
    EXPECT_NEAR(transform.Position().x, 2.0f, TOLERANCE);
    EXPECT_NEAR(transform.Forward().x, 1.0f, TOLERANCE);
}

TEST_F(PathFollowerTest, AtTheEndItLoopsReversesOrStops)
{
    // A step of 1.5 units overshoots the path of length 1. Loop wraps to 1.5 - 1 = 0.5 and Reverse
    // folds back to 2 - 1.5 = 0.5, so position alone cannot tell them apart; the direction and the
    // facing do.
    struct
    {
        const char* behaviour;
        float x;
        int direction;
        float forwardX;
    } const cases[] = {{"Loop", 0.5f, 1, 1.0f}, {"Reverse", 0.5f, -1, -1.0f}, {"Stop", 1.0f, 1, 1.0f}};
    SplinePath& path = StraightPath(1.0f);
    for (const auto& row : cases) {
        PathFollower& follower =
            NewFollower(std::string(R"({"_speed": 1, "_endBehaviour": ")") + row.behaviour + "\"}");
        follower.SetPath(&path);
        follower.Advance(1.5);
        EXPECT_NEAR(follower.GetTransform().Position().x, row.x, TOLERANCE) << row.behaviour;
        EXPECT_EQ(follower.Direction(), row.direction) << row.behaviour;
        EXPECT_NEAR(follower.GetTransform().Forward().x, row.forwardX, TOLERANCE) << row.behaviour;
    }
}

TEST_F(PathFollowerTest, ReversingSurvivesStepsLongerThanThePath)
{
    SplinePath& path = StraightPath(1.0f);
    PathFollower& follower = NewFollower(R"({"_speed": 1, "_endBehaviour": "Reverse"})");
    follower.SetPath(&path);
    follower.Advance(3.25); // out, back, out, and a quarter back
    // A round trip is 2 units, so 3.25 leaves 1.25, which folds back to 2 - 1.25 = 0.75. A single
    // reflection would end off the path.
    EXPECT_NEAR(follower.Distance(), 0.75f, TOLERANCE);
    EXPECT_EQ(follower.Direction(), -1);
}

TEST_F(PathFollowerTest, WithoutOrientTheRotationIsLeftAlone)
{
    SplinePath& path = StraightPath(4.0f);
    PathFollower& follower = NewFollower(R"({"_orient": false})");
    const glm::quat turned = Transform::QuatFromEuler({0, 0, 30});
    follower.GetTransform().SetRotation(turned);
    follower.SetPath(&path);
    follower.Advance(1.0);
    EXPECT_NEAR(follower.GetTransform().Position().x, 1.0f, TOLERANCE) << "the default speed is 1";
    // Both quaternions have unit length, so a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(follower.GetTransform().Rotation(), turned), 1.0f, TOLERANCE);
}

TEST_F(PathFollowerTest, ACopyKeepsThePathItWasGiven)
{
    GameObject& chain = GameObject::Create("Chain");
    SplinePath& path = chain.AddComponent<SplinePath>();
    path.SetPoints({{0, 0, 0}, {0, 0, 5}});
    GameObject& tooth = GameObject::Create("Tooth", &chain.GetTransform());
    tooth.AddComponent<PathFollower>();
    ReadContext read("levels/Test.json");
    ComponentRegistry::Instance()
        .Find("PathFollower")
        ->ReadFields(*tooth.GetComponent<PathFollower>(), Json::parse(R"({"_speed": 5})"), read);
    tooth.GetComponent<PathFollower>()->SetPath(&path);
    // The path sits on the parent, outside the copied subtree, so the copy must keep pointing to
    // that same object.
    PathFollower& copy = *Instantiate(tooth, &chain.GetTransform()).GetComponent<PathFollower>();
    EXPECT_EQ(copy.Path(), &path);
    EXPECT_EQ(copy.Speed(), 5.0f);
    EXPECT_EQ(path.PointCount(), 2u) << "teeth under the path are not control points";
}

} // namespace
