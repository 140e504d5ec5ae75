/*
 * Pins down the edge cases of the float helpers Approximately and Clamp01.
 */
#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

TEST(MathUtilTest, ApproximatelyToleratesRoundingOnly)
{
    struct Case
    {
        float a;
        float b;
        bool equal;
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The tolerance grows with the values: 0.5 apart passes at a million, while 0.00001 apart
    // fails at 1. Near zero only the very smallest difference passes.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.00001f, false},
        {0.999f, 1.0f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {0.0f, 0.0f, true},
        {0.0f, -0.0f, true},
        {0.0f, tiny, true},
        {0.0f, 1e-40f, false},
        {-1.0f, 1.0f, false},
        {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.a << " vs " << test.b);
        EXPECT_EQ(Approximately(test.a, test.b), test.equal);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Approximately(test.b, test.a), test.equal);
    }
}

TEST(MathUtilTest, Clamp01LimitsAndTreatsNanAsZero)
{
    EXPECT_EQ(Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Clamp01(3.0f), 1.0f);
    // NaN fails every ordered comparison, so it needs its own expected result.
    EXPECT_EQ(Clamp01(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

} // namespace
