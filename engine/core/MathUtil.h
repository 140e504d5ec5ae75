#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Float equality that tolerates rounding: the difference must be below a millionth of the larger magnitude, or,
// near zero, below eight of the smallest positive floats. A tween that ends on 1 reads as 1.
inline bool Approximately(float a, float b)
{
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

// x limited to 0..1; NaN reads as 0.
inline float Clamp01(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

} // namespace engine
