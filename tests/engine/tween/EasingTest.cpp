/*
 * Checks the easing curves as plain functions from progress to eased value, with no scene or clock
 * involved. One test holds the listed eases to exact end values and clamping, another pins curves
 * to points worked out by hand, and the last samples a whole curve to find its peak. The tests
 * share no state, so their order does not matter.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The ends are compared exactly because some textbook formulas miss them: 2^(10t - 10) gives about
// 0.001 at t = 0. The eases come from the enum's name table, so one added there is covered without
// a change here.
TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    for (const auto& [name, ease] : EnumNames<Ease>::names) {
        EXPECT_EQ(Easing::Evaluate(ease, 0.0), 0.0) << name;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0), 1.0) << name;
        EXPECT_EQ(Easing::Evaluate(ease, -0.5), 0.0) << name << " is clamped below";
        EXPECT_EQ(Easing::Evaluate(ease, 1.5), 1.0) << name << " is clamped above";
    }
}

// An Out curve mirrors its In curve, 1 - In(1 - t), and the first half of an InOut curve is half
// of In(2t). So InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half that.
TEST(EasingTest, StandardCurvesAtChosenPoints)
{
    const double s = 1.70158;
    struct
    {
        Ease ease;
        double t;
        double expected;
    } const cases[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InSine, 0.5, 1.0 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5, std::sqrt(0.5)},
        {Ease::InOutSine, 0.25, (1.0 - std::sqrt(0.5)) / 2.0},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InOutQuad, 0.75, 0.875},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.25, 0.0625},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuart, 0.5, 0.9375},
        {Ease::InOutQuart, 0.75, 1.0 - 0.5 * std::pow(0.5, 4.0)},
        {Ease::InQuint, 0.5, 0.03125},
        {Ease::OutQuint, 0.5, 0.96875},
        {Ease::InOutQuint, 0.25, 16.0 * std::pow(0.25, 5.0)},
        {Ease::InExpo, 0.5, 0.03125},
        {Ease::OutExpo, 0.5, 0.96875},
        {Ease::InOutExpo, 0.25, 0.015625},
        {Ease::InCirc, 0.5, 1.0 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25, (1.0 - std::sqrt(0.75)) / 2.0},
        // Back: (s + 1) t^3 - s t^2 with the overshoot s = 1.70158.
        {Ease::InBack, 0.5, (s + 1.0) * 0.125 - s * 0.25},
        {Ease::OutBack, 0.5, 1.0 - ((s + 1.0) * 0.125 - s * 0.25)},
        {Ease::InOutBack, 0.5, 0.5},
        // Elastic with period 0.3: the first peak past the end comes at t = 0.15.
        {Ease::OutElastic, 0.15, 1.0 + std::pow(2.0, -1.5)},
        {Ease::InElastic, 0.85, -std::pow(2.0, -1.5)},
        {Ease::InOutElastic, 0.5, 0.5},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::InBounce, 0.5, 0.234375},
        {Ease::InOutBounce, 0.25, 0.1171875},
        {Ease::OutBounce, 1.0 / 2.75, 1.0},
    };
    for (const auto& row : cases)
        EXPECT_NEAR(Easing::Evaluate(row.ease, row.t), row.expected, 1e-9)
            << static_cast<int>(row.ease) << " at " << row.t;
}

TEST(EasingTest, BackOvershootsByTheStandardAmount)
{
    double peak = 0.0;
    // The peak lies near t = 0.58, and steps of 0.001 come close enough to it for the tolerance
    // below.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 1000.0));
    // The well-known 10% overshoot of s = 1.70158.
    EXPECT_NEAR(peak, 1.1, 1e-3);
}

} // namespace
