/*
 * Checks where spline paths place their points, directions and total length when asked by
 * distance. Control points reach a path either as a list, set directly or read from JSON, or as
 * child objects when no list is given. Straight layouts give exact lengths to compare with, and
 * curved ones are sampled. Some tests move a transform or add a child between queries, so a path
 * must answer from the current state of the scene and not from an earlier result.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/PathFollower.h"
#include "engine/tween/SplinePath.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float TOLERANCE = 1e-4f;

// Measuring the distance lets one comparison cover all three axes.
float Gap(glm::vec3 a, glm::vec3 b)
{
    return glm::length(a - b);
}

class SplinePathTest : public ::testing::Test
{
protected:
    SplinePath& NewPath(std::vector<glm::vec3> points, bool closed = false)
    {
        SplinePath& path = GameObject::Create("Path").AddComponent<SplinePath>();
        path.SetPoints(std::move(points));
        path.SetClosed(closed);
        return path;
    }

    testing_support::SceneTestContext context;
};

TEST_F(SplinePathTest, AnOpenPathRunsFromTheFirstPointToTheLastThroughTheOthers)
{
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 0, 1}, {4, 1, 0}, {6, 0, 0}};
    SplinePath& path = NewPath(points);
    EXPECT_LT(Gap(path.PointAtDistance(0.0f), points.front()), TOLERANCE);
    EXPECT_LT(Gap(path.PointAtDistance(path.Length()), points.back()), TOLERANCE);
    EXPECT_LT(Gap(path.PointAtDistance(path.Length() + 5.0f), points.back()), TOLERANCE) << "clamped past the end";
    for (const glm::vec3& point : points) {
        float nearest = 1e9f;
        // Samples need not fall exactly on a control point, so the nearest of the 2001 is held to
        // a looser limit than TOLERANCE.
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, Gap(path.PointAt(i / 2000.0f), point));
        EXPECT_LT(nearest, 0.01f) << "passes through (" << point.x << ", " << point.y << ", " << point.z << ")";
    }
}

TEST_F(SplinePathTest, TwoPointsMakeAStraightLineTravelledEvenly)
{
    SplinePath& path = NewPath({{1, 0, 0}, {1, 0, 10}});
    EXPECT_NEAR(path.Length(), 10.0f, TOLERANCE);
    EXPECT_LT(Gap(path.PointAtDistance(2.5f), {1, 0, 2.5f}), TOLERANCE);
    EXPECT_LT(Gap(path.DirectionAtDistance(7.0f), {0, 0, 1}), TOLERANCE);
}

TEST_F(SplinePathTest, EqualDistancesAlongACurveAreEqualStepsOnIt)
{
    SplinePath& path = NewPath({{0, 0, 0}, {1, 0, 4}, {5, 0, 5}, {6, 0, 0}, {10, 0, 1}});
    // Steps short enough that a chord is as long as the arc it cuts.
    const int steps = 200;
    const float step = path.Length() / steps;
    for (int i = 0; i < steps; ++i) {
        // Even steps in the curve's own parameter could bunch up on some stretches; lookup by
        // distance must keep each chord within 1% of the step.
        const float chord = Gap(path.PointAtDistance(i * step), path.PointAtDistance((i + 1) * step));
        EXPECT_NEAR(chord, step, step * 0.01f) << "step " << i;
    }
}

TEST_F(SplinePathTest, AClosedPathComesBackToItsStartSmoothly)
{
    SplinePath& path = NewPath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    // The three listed sides measure 12 without the closing one, so the way back to the start must
    // add to that.
    EXPECT_GT(path.Length(), 12.0f);
    EXPECT_LT(Gap(path.PointAtDistance(path.Length()), {0, 0, 0}), TOLERANCE);
    EXPECT_LT(Gap(path.DirectionAtDistance(0.0f), path.DirectionAtDistance(path.Length())), 0.01f);
}

TEST_F(SplinePathTest, ListedPointsAreInTheObjectsSpaceAndFollowItWhenItMoves)
{
    SplinePath& path = NewPath({{0, 0, 0}, {0, 0, 10}});
    Transform& transform = path.GetTransform();
    transform.SetPosition({5, 0, 0});
    transform.SetRotation(Transform::QuatFromEuler({0, 90, 0})); // local +z becomes world +x
    // The turn takes the local end (0, 0, 10) to (10, 0, 0), and the position adds 5 on x to make
    // 15. The move that follows changes the transform alone, without setting the points again.
    EXPECT_LT(Gap(path.PointAtDistance(10.0f), {15, 0, 0}), TOLERANCE);
    transform.SetPosition({0, 3, 0});
    EXPECT_LT(Gap(path.PointAtDistance(0.0f), {0, 3, 0}), TOLERANCE);
}

TEST_F(SplinePathTest, ChildrenGiveThePointsExceptTravellersOnThePath)
{
    SplinePath& path = GameObject::Create("Chain").AddComponent<SplinePath>();
    Transform& root = path.GetTransform();
    GameObject::Create("A", &root).GetTransform().SetLocalPosition({0, 0, 0});
    Transform& b = GameObject::Create("B", &root).GetTransform();
    b.SetLocalPosition({0, 0, 4});
    GameObject& tooth = GameObject::Create("Tooth", &root);
    tooth.GetTransform().SetLocalPosition({50, 50, 50});
    // The follower is what keeps this child out; counted as a point, it would raise the count to
    // three and stretch the path far beyond 4.
    tooth.AddComponent<PathFollower>();
    EXPECT_EQ(path.PointCount(), 2u);
    EXPECT_NEAR(path.Length(), 4.0f, TOLERANCE);
    b.SetLocalPosition({0, 0, 6}); // moving a control point reshapes the path
    EXPECT_NEAR(path.Length(), 6.0f, TOLERANCE);
    GameObject::Create("C", &root).GetTransform().SetLocalPosition({0, 0, 8});
    EXPECT_EQ(path.PointCount(), 3u);
    EXPECT_NEAR(path.Length(), 8.0f, TOLERANCE);
}

TEST_F(SplinePathTest, FieldsLoadFromAssets)
{
    const TypeInfo* type = ComponentRegistry::Instance().Find("SplinePath");
    // ASSERT ends the test here on a null type, since the call to ReadFields below goes through
    // this pointer.
    ASSERT_NE(type, nullptr);
    SplinePath& path = GameObject::Create("Path").AddComponent<SplinePath>();
    ReadContext read("levels/Test.json");
    type->ReadFields(path, Json::parse(R"({"_points": [[0, 0, 0], [3, 0, 0]], "_closed": false})"), read);
    EXPECT_NEAR(path.Length(), 3.0f, TOLERANCE);
    EXPECT_FALSE(path.IsClosed());
}

} // namespace
