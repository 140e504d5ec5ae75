/*
 * Checks the random generator for repeatability, raw output, range bounds and points in spheres
 * and circles. Random keeps one shared state that InitState sets and each draw advances, so tests
 * that depend on the sequence seed it first. Some tests fix exact values, while the others draw
 * many times and check limits that have to hold for any value.
 */
#include "support/SceneTestContext.h"

#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using namespace engine;

namespace {

std::vector<float> Draws(uint32_t seed, int count)
{
    Random::InitState(seed);
    std::vector<float> values;
    // Even steps draw integers and odd steps floats, so the comparison covers both kinds taking
    // turns on one state.
    for (int i = 0; i < count; ++i)
        values.push_back(i % 2 ? Random::Value() : static_cast<float>(Random::Range(-50, 50)));
    return values;
}

} // namespace

TEST(RandomTest, SameSeedGivesSameSequenceAndOtherSeedsDiffer)
{
    EXPECT_EQ(Draws(7, 64), Draws(7, 64));
    EXPECT_NE(Draws(7, 64), Draws(8, 64));
}

TEST(RandomTest, EngineIsTheStandardMersenneTwister)
{
    // The standard fixes the 10000th output of a default-seeded mt19937; replays on other machines rely on it.
    Random::InitState(5489u);
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = Random::NextBits();
    EXPECT_EQ(value, 4123659995u);
}

TEST(RandomTest, PowerOfTwoRangesUseTheLowBitsOfOneDraw)
{
    // No rejection happens for a span that divides 2^32, so the result is fixed by the raw draw alone.
    Random::InitState(99);
    std::vector<uint32_t> raw;
    for (int i = 0; i < 32; ++i)
        raw.push_back(Random::NextBits());
    // Replays the same draws. Each Range call must use up exactly one, or later pairs would fall
    // out of step. A raw draw of 35 would give 10 + 35 % 16 = 13.
    Random::InitState(99);
    for (uint32_t bits : raw)
        EXPECT_EQ(Random::Range(10, 10 + 16), 10 + static_cast<int>(bits % 16));
}

TEST(RandomTest, IntRangeExcludesTheUpperBoundAndCoversTheRest)
{
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // With five possible values, 2000 draws are all but certain to hit each one, and the fixed
    // seed makes the outcome repeatable.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyOrReversedIntRangeReturnsMin)
{
    struct Case
    {
        int min;
        int max;
    };
    // For INT_MAX and INT_MIN, max - min does not fit an int, so the bounds cannot be compared by
    // a plain int subtraction.
    for (Case c : {Case{5, 5}, Case{5, 2}, Case{INT_MAX, INT_MIN}, Case{0, -1}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(RandomTest, WidestIntRangeStaysInBounds)
{
    Random::InitState(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, too wide for an int. There is no check against INT_MIN, because no
        // int is below it.
        const int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIsClosedInEitherOrder)
{
    Random::InitState(11);
    for (int i = 0; i < 2000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const float ranged = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(ranged, -1.5f);
        ASSERT_LE(ranged, 2.5f);
        // Unlike the integer version, which returns min for reversed bounds, the float version
        // draws between them.
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(Random::Range(4.25f, 4.25f), 4.25f);
}

TEST(RandomTest, SpherePointsLieInsideOrOnTheUnitSphere)
{
    Random::InitState(5);
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 inside = Random::InsideUnitSphere();
        // The dot product of a vector with itself is its squared length, which can be compared
        // with 1 without taking a root.
        ASSERT_LE(glm::dot(inside, inside), 1.0f);
        const glm::vec3 on = Random::OnUnitSphere();
        // Points on the surface get a tolerance, since rounding can leave their length slightly
        // off 1.
        ASSERT_NEAR(glm::dot(on, on), 1.0f, 1e-5f);
        const glm::vec2 circle = Random::InsideUnitCircle();
        ASSERT_LE(glm::dot(circle, circle), 1.0f);
    }
}

TEST(RandomTest, ANewRuntimeStartsFromTheDefaultSeed)
{
    Random::InitState(Random::DEFAULT_SEED);
    const uint32_t first = Random::NextBits();
    // Moves the state away from the default seed, so the match below can come only from the new
    // context seeding it again.
    Random::InitState(1234);
    Random::NextBits();
    testing_support::SceneTestContext context;
    EXPECT_EQ(Random::NextBits(), first);
}
