#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

// The game's uniform random numbers. One Mersenne Twister with our own distribution math, so a seed gives the
// same numbers with every standard library. A new Runtime reseeds it with DEFAULT_SEED: seed after making it.
class Random
{
public:
    static constexpr uint32_t DEFAULT_SEED = 0;

    static void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max): the upper bound is never returned; min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included, over the whole int range too; min when max < min.
    static int RangeInclusive(int min, int max);
    // Uniform in [min, max], both ends included (the bounds may come in either order).
    static float Range(float min, float max);

    // A point inside (or on) the sphere of radius 1, uniform by volume.
    static glm::vec3 InsideUnitSphere();
    // A point on the sphere of radius 1, uniform by area.
    static glm::vec3 OnUnitSphere();
    // A point inside (or on) the circle of radius 1, uniform by area.
    static glm::vec2 InsideUnitCircle();

    // One raw 32-bit draw of the engine.
    static uint32_t NextBits();
    // The draw NextBits would return next, without taking it (a digest of the state for replays).
    static uint32_t PeekBits();
};

} // namespace engine
