#include "engine/core/Random.h"

#include "engine/core/StaticState.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine(Random::DEFAULT_SEED);
    return engine;
}

const int RESET_TOKEN = StaticState::Register([] { Random::InitState(Random::DEFAULT_SEED); });

// 24 bits fill a float's mantissa exactly, so every step of the grid is representable.
constexpr uint32_t VALUE_BITS = 24;
constexpr float VALUE_STEPS = static_cast<float>((1u << VALUE_BITS) - 1u);

float SignedUnit()
{
    return Random::Value() * 2.0f - 1.0f;
}
} // namespace

void Random::InitState(uint32_t seed)
{
    (void)RESET_TOKEN;
    Engine().seed(seed);
}

uint32_t Random::NextBits()
{
    return static_cast<uint32_t>(Engine()());
}

uint32_t Random::PeekBits()
{
    std::mt19937 copy = Engine();
    return static_cast<uint32_t>(copy());
}

float Random::Value()
{
    return static_cast<float>(NextBits() >> (32u - VALUE_BITS)) / VALUE_STEPS;
}

namespace {
// min plus a uniform draw in [0, span), for a span of 1 to 2^32.
int DrawFrom(int min, uint64_t span)
{
    // Draws past the last whole multiple of the span are redrawn, so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t draw = Random::NextBits();
    while (draw >= limit)
        draw = Random::NextBits();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}
} // namespace

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    return DrawFrom(min, static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)));
}

int Random::RangeInclusive(int min, int max)
{
    // Equal bounds still take a draw, as a one-value span does.
    if (max < min)
        return min;
    return DrawFrom(min, static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1);
}

float Random::Range(float min, float max)
{
    const float result = min + (max - min) * Value();
    // Rounding may step a hair past a bound; the range is closed, so clamp to it.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return result < low ? low : (result > high ? high : result);
}

glm::vec3 Random::InsideUnitSphere()
{
    for (;;) {
        glm::vec3 point(SignedUnit(), SignedUnit(), SignedUnit());
        if (glm::dot(point, point) <= 1.0f)
            return point;
    }
}

glm::vec3 Random::OnUnitSphere()
{
    for (;;) {
        glm::vec3 point = InsideUnitSphere();
        const float lengthSquared = glm::dot(point, point);
        // Points near the centre have no reliable direction.
        if (lengthSquared > 1e-6f)
            return point / std::sqrt(lengthSquared);
    }
}

glm::vec2 Random::InsideUnitCircle()
{
    for (;;) {
        glm::vec2 point(SignedUnit(), SignedUnit());
        if (glm::dot(point, point) <= 1.0f)
            return point;
    }
}

} // namespace engine
