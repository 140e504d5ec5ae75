#pragma once

#include "engine/core/Reflection.h"

#include <utility>

namespace engine {

// The standard easing equations. Tweens default to OutQuad, sequences to Linear.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};

template <> struct EnumNames<Ease>
{
    static constexpr std::pair<const char*, Ease> names[] = {
        {"Linear", Ease::Linear},          {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce}};
};

// Maps the elapsed fraction of a tween (0..1) to the fraction of the change applied.
// Every ease gives 0 at 0 and 1 at 1; back and elastic overshoot in between.
class Easing
{
public:
    // Overshoot of the back easings.
    static constexpr double BACK_OVERSHOOT = 1.70158;
    // Period of the elastic easings, as a fraction of the duration (in-out stretches it by 1.5).
    static constexpr double ELASTIC_PERIOD = 0.3;

    static double Evaluate(Ease ease, double t);
};

} // namespace engine
