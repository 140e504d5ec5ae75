/*
 * Computes easing curves as stateless functions of the elapsed fraction. Evaluate answers for the
 * ends and everything beyond them, and hands the rest to Interior, which picks the formula; longer
 * or piecewise curves have their own helpers. Many out forms are the in form mirrored through `u =
 * 1 - t`, and the in-out forms squeeze both halves into one range, meeting at 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double PI = std::numbers::pi;

// Four parabolas of equal steepness that meet at height 1. In the last three, the shift centres
// the arc on its lowest point and the constant is that point's height. For t = 0.5 the second arc
// applies: t becomes about -0.045 and the result is about 0.0156 + 0.75 = 0.766.
double OutBounce(double t)
{
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d)
        return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The factor 2^(power - 1) brings the first half to 0.5 at t = 0.5, where the mirrored half takes
// over. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double InOutPower(double t, double power)
{
    if (t < 0.5)
        return std::pow(2.0, power - 1.0) * std::pow(t, power);
    return 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// A sine wave whose amplitude doubles every tenth of the way and reaches 1 at t = 1. The
// quarter-period shift puts a trough there, so a scale of -1 ends at 1 and -0.5 ends at 0.5.
double Elastic(double t, double period, double scale)
{
    const double shift = period / 4.0;
    return scale * std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - shift) * 2.0 * PI / period);
}

double InOutElastic(double t)
{
    // The period applies to `u`, which runs 0..2. The first half swells to 0.5 at u = 1; the
    // second starts there and dies away around 1.
    const double period = Easing::ELASTIC_PERIOD * 1.5;
    const double u = t * 2.0;
    if (u < 1.0)
        return Elastic(u, period, -0.5);
    const double shift = period / 4.0;
    return std::pow(2.0, -10.0 * (u - 1.0)) * std::sin((u - 1.0 - shift) * 2.0 * PI / period) * 0.5 + 1.0;
}

double InOutBack(double t)
{
    // Both branches give 0.5 at the middle whatever `s` is, so changing the overshoot opens no
    // jump.
    const double s = Easing::BACK_OVERSHOOT * 1.525;
    if (t < 0.5)
        return (2.0 * t) * (2.0 * t) * ((s + 1.0) * 2.0 * t - s) / 2.0;
    const double u = 2.0 * t - 2.0;
    return (u * u * ((s + 1.0) * u + s) + 2.0) / 2.0;
}

double InOutExpo(double t)
{
    return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
}

double InOutCirc(double t)
{
    if (t < 0.5)
        return (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0;
    const double u = -2.0 * t + 2.0;
    return (std::sqrt(1.0 - u * u) + 1.0) / 2.0;
}

// The first half is the bounce mirrored, the second the bounce itself, each at half height.
double InOutBounce(double t)
{
    return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
}

// Expects `t` strictly between 0 and 1, since some formulas miss the exact ends: InExpo would give
// 2^-10 at t = 0.
double Interior(Ease ease, double t)
{
    const double s = Easing::BACK_OVERSHOOT;
    const double u = 1.0 - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * PI / 2.0);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0 - u * u;
    case Ease::InOutQuad:
        return InOutPower(t, 2.0);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0 - u * u * u;
    case Ease::InOutCubic:
        return InOutPower(t, 3.0);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0 - u * u * u * u;
    case Ease::InOutQuart:
        return InOutPower(t, 4.0);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0 - u * u * u * u * u;
    case Ease::InOutQuint:
        return InOutPower(t, 5.0);
    case Ease::InExpo:
        return std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo:
        return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        return InOutExpo(t);
    case Ease::InCirc:
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - u * u);
    case Ease::InOutCirc:
        return InOutCirc(t);
    case Ease::InBack:
        return (s + 1.0) * t * t * t - s * t * t;
    case Ease::OutBack:
        return 1.0 - ((s + 1.0) * u * u * u - s * u * u);
    case Ease::InOutBack:
        return InOutBack(t);
    case Ease::InElastic:
        return Elastic(t, Easing::ELASTIC_PERIOD, -1.0);
    case Ease::OutElastic:
        return 1.0 - Elastic(u, Easing::ELASTIC_PERIOD, -1.0);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBounce:
        return 1.0 - OutBounce(u);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOutBounce(t);
    }
    // Reached just for a value that is no listed enumerator, which then acts as linear.
    return t;
}

} // namespace

// The first test is negated so that NaN also gives 0.
double Easing::Evaluate(Ease ease, double t)
{
    // Exact ends, so a finished tween lands exactly on its end value.
    if (!(t > 0.0))
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    return Interior(ease, t);
}

} // namespace engine
