/*
 * Pins down the helper functions of WowExtensions at their edges: ties, zero, empty lists, the
 * limits of int, looking straight up, and the order of random draws. Tests that depend on random
 * numbers either seed the generator and replay it, or draw often enough that a miss is practically
 * impossible. Those that depend on time run frames through the scene context first, because the
 * soft turns and the tweens advance by frame time.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/services/WowExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace engine;
using Extensions::WowExtensions;

class WowExtensionsTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;

    static Transform& At(const char* name, glm::vec3 position)
    {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        return object.GetTransform();
    }
};

TEST_F(WowExtensionsTest, TheClosestElementIsTheStrictlyNearestAndTiesGoToTheLaterOne)
{
    Transform& a = At("A", {1, 0, 0});
    Transform& b = At("B", {-1, 0, 0});
    Transform& c = At("C", {0, 0, 3});
    Transform& d = At("D", {0, 2, 0});
    // A and B are both 1 away from the origin, so the one later in the list wins, whichever it is.
    // From (0.5, 0, 0) A is 0.5 away and B 1.5, so there the order no longer matters. An empty
    // list gives null.
    const struct
    {
        std::vector<Transform*> items;
        glm::vec3 target;
        Transform* closest;
    } cases[] = {
        {{}, {0, 0, 0}, nullptr},  {{&c}, {0, 0, 0}, &c},         {{&a, &b}, {0, 0, 0}, &b},
        {{&b, &a}, {0, 0, 0}, &a}, {{&a, &b, &c}, {0, 0, 0}, &b}, {{&a, &c, &b}, {0.5f, 0, 0}, &a},
        {{&a, &d}, {0, 0, 0}, &a}, {{&d, &a}, {0, 1.9f, 0}, &d},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(WowExtensions::GetClosestPoint(cases[i].items, cases[i].target), cases[i].closest) << i;
        // The same row goes through the overload that takes a Transform, with an object put on the
        // target point, so the two must agree.
        Transform& target = At("Target", cases[i].target);
        EXPECT_EQ(WowExtensions::GetClosestObject(cases[i].items, target), cases[i].closest) << i;
    }
}

TEST_F(WowExtensionsTest, SignsAndAreaEdges)
{
    // Zero has no sign of its own here: it counts as negative, and so does false.
    EXPECT_EQ(WowExtensions::Sign(0.0f), -1);
    EXPECT_EQ(WowExtensions::Sign(0.001f), 1);
    EXPECT_EQ(WowExtensions::Sign(false), -1);
    EXPECT_EQ(WowExtensions::ToInt(true), 1);
    // The half sizes are 2 along x and 1 along z. The edge itself is inside, and 2.01 and -1.01
    // lie just beyond it.
    const struct
    {
        glm::vec3 point;
        bool inside;
    } cases[] = {
        {{2, 0, 1}, true},  // on the corner of a 4 x 2 area round (0, 0, 0)
        {{0, 50, 0}, true}, // height is ignored
        {{2.01f, 0, 0}, false},
        {{0, 0, -1.01f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WowExtensions::IsIntersection(c.point, {0, 0, 0}, 4, 2), c.inside) << c.point.x << " " << c.point.z;
}

TEST_F(WowExtensionsTest, IntegerRangesHonourIncludeMax)
{
    bool sawTwoIncluded = false;
    for (int i = 0; i < 200; ++i) {
        // Equal bounds give that value even when the maximum is excluded, although the range is
        // then strictly empty.
        EXPECT_EQ(WowExtensions::RandomValue(glm::ivec2(3, 3), false), 3);
        EXPECT_LT(WowExtensions::RandomValue(glm::ivec2(0, 2), false), 2);
        // Included, the range (0, 2) yields 0, 1 or 2. With even odds, 200 draws without a 2 have
        // a chance of (2/3)^200.
        sawTwoIncluded = sawTwoIncluded || WowExtensions::RandomValue(glm::ivec2(0, 2), true) == 2;
    }
    EXPECT_TRUE(sawTwoIncluded);
}

TEST_F(WowExtensionsTest, AnIncludedMaximumAtTheTopOfTheIntRangeCanBeDrawn)
{
    // An included maximum cannot simply be raised by 1 and then excluded, since TOP + 1 overflows
    // an int. These draws cover that limit.
    constexpr int TOP = std::numeric_limits<int>::max();
    constexpr int BOTTOM = std::numeric_limits<int>::min();
    bool sawTop = false;
    bool sawBelowTop = false;
    bool sawAboveBottom = false;
    for (int i = 0; i < 64; ++i) {
        const int value = WowExtensions::RandomValue(glm::ivec2(TOP - 1, TOP), true);
        EXPECT_GE(value, TOP - 1);
        sawTop = sawTop || value == TOP;
        sawBelowTop = sawBelowTop || value == TOP - 1;
        EXPECT_EQ(WowExtensions::RandomValue(glm::ivec2(TOP, TOP), true), TOP);
        // The full range holds 2^32 values, a count that wraps to 0 in 32 bits. A range that
        // collapsed this way could return BOTTOM on each draw, which is what this would catch.
        sawAboveBottom = sawAboveBottom || WowExtensions::RandomValue(glm::ivec2(BOTTOM, TOP), true) != BOTTOM;
    }
    EXPECT_TRUE(sawTop && sawBelowTop);
    EXPECT_TRUE(sawAboveBottom) << "the whole int range is drawn from";
}

TEST_F(WowExtensionsTest, ARandomElementOfAnEmptyListIsEmptyAndDrawsNothing)
{
    Random::InitState(5);
    const std::vector<int> empty;
    EXPECT_EQ(WowExtensions::GetRandomElement(empty), 0);
    EXPECT_EQ(WowExtensions::GetRandomElement<int>(nullptr), 0);
    // Had either call taken a number, this would be a later value of the sequence and would differ
    // from the first one after the same seed.
    const uint32_t next = Random::NextBits();
    Random::InitState(5);
    EXPECT_EQ(Random::NextBits(), next);
}

TEST_F(WowExtensionsTest, SoftLookAtDropsTheRollAndHorizontalLookAtStaysLevel)
{
    Transform& self = At("Self", {0, 0, 0});
    self.SetLocalEulerAngles({0, 0, 40});
    // SoftLookAt steps by the frame time, so a frame has to run before it.
    context.Frame();
    WowExtensions::SoftLookAt(self, glm::vec3(3, 1, 5), 2.0f);
    // The roll of 40 degrees is gone after a single step, even though the turn towards the target
    // has barely begun.
    EXPECT_NEAR(self.LocalEulerAngles().z, 0.0f, 1e-3f);

    WowExtensions::HorizontalLookAt(self, glm::vec3(5, 9, 0));
    EXPECT_NEAR(self.Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(self.Forward().y, 0.0f, 1e-5f);
    // Without its height the target falls on the object itself, which leaves no direction to look
    // in.
    WowExtensions::HorizontalLookAt(self, glm::vec3(0, 4, 0));
    EXPECT_NEAR(self.Forward().z, 1.0f, 1e-5f) << "straight above is the neutral rotation";
}

TEST_F(WowExtensionsTest, SoftLookAtsTurnByANormalisedLinearStepOfTheFrameTime)
{
    // From the neutral rotation, t = 1/60 s * 6 = 0.1. The normalised linear mix of the two rotations turns 8.33
    // degrees of a quarter turn (a spherical one would turn 9) and 4.42 of an eighth (not 4.5). A speed of 120
    // clamps t to 1 and arrives.
    const float quarter = 8.3324f;
    // A quaternion holds half the angle: 0.9 of (1, 0) plus 0.1 of (cos 22.5, sin 22.5) is about
    // (0.9924, 0.0383), which stands at 2.2083 degrees and doubles to 4.4166.
    const float eighth = 4.4166f;
    // The horizontal rows drop the target's height of 3 and turn from +z to +x, a quarter turn.
    // The full rows look up at 45 degrees, an eighth.
    const struct
    {
        bool horizontal;
        glm::vec3 target;
        float speed;
        glm::vec3 forward;
    } cases[] = {
        {true, {5, 3, 0}, 6.0f, {std::sin(glm::radians(quarter)), 0, std::cos(glm::radians(quarter))}},
        {true, {5, 3, 0}, 120.0f, {1, 0, 0}},
        {false, {0, 4, 4}, 6.0f, {0, std::sin(glm::radians(eighth)), std::cos(glm::radians(eighth))}},
        {false, {0, 4, 4}, 120.0f, {0, std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    Transform& self = At("Self", {0, 0, 0});
    context.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal" : "full") << " at speed " << c.speed);
        // The constructor takes w first, so this is the neutral rotation. Without it a row would
        // start from where the last one ended.
        self.SetRotation(glm::quat(1, 0, 0, 0));
        if (c.horizontal)
            WowExtensions::HorizontalSoftLookAt(self, c.target, c.speed);
        else
            WowExtensions::SoftLookAt(self, c.target, c.speed);
        EXPECT_NEAR(glm::distance(self.Forward(), c.forward), 0.0f, 1e-4f)
            << self.Forward().x << ", " << self.Forward().y << ", " << self.Forward().z;
    }
}

TEST_F(WowExtensionsTest, ARandomPositionDrawsItsXOffsetBeforeItsZOffset)
{
    Random::InitState(9);
    // The offsets reach half the given size to either side: 2 becomes -1 to 1, and 100 becomes -50
    // to 50. Seeding again replays the same two numbers inside the call, so drawing z first would
    // change both results.
    const float dx = Random::Range(-1.0f, 1.0f);
    const float dz = Random::Range(-50.0f, 50.0f);
    Random::InitState(9);
    const glm::vec3 position = WowExtensions::GenerateRandomPosition({10, 3, -4}, 2.0f, 100.0f);
    EXPECT_EQ(position, glm::vec3(10 + dx, 3, -4 + dz));
}

TEST_F(WowExtensionsTest, DestroyingChildrenKillsTheirTweensWithoutCompletingThem)
{
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate);
        Transform& parent = At("Parent", {0, 0, 0});
        int completed = 0;
        for (const char* name : {"A", "B"})
            Tweens::Move(GameObject::Create(name, &parent).GetTransform(), glm::vec3(0, 0, 5), 0.5f)
                .OnComplete([&completed] { ++completed; });
        // One frame runs with the tweens in place. The second that follows the destruction is
        // longer than their 0.5 seconds, so a tween left alive would have completed and been
        // counted.
        context.Frame();
        WowExtensions::DestroyChildren(parent, immediate);
        context.RunSeconds(1.0);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(parent.ChildCount(), 0u);
        // Clears the parent away before the other mode runs with a new one.
        Object::DestroyImmediate(&parent.GetGameObject());
    }
}

TEST_F(WowExtensionsTest, DeferredDestroyChildrenKeepsTheChildrenUntilTheFrameEnds)
{
    Transform& parent = At("Parent", {0, 0, 0});
    for (const char* name : {"A", "B", "C"})
        GameObject::Create(name, &parent);
    WowExtensions::DestroyChildren(parent, false);
    // Deferred destruction leaves the children countable for the rest of the frame, so code that
    // runs after the call must not expect an empty parent. The immediate mode below empties it at
    // once.
    EXPECT_EQ(parent.ChildCount(), 3u);
    context.Frame();
    EXPECT_EQ(parent.ChildCount(), 0u);

    GameObject::Create("D", &parent);
    WowExtensions::DestroyChildren(parent, true);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

} // namespace
