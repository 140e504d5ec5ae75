/*
 * A plain float colour value with blending and conversion to a glm vector, plus the serializer
 * hooks that let reflected fields hold it. A default-constructed colour is opaque white.
 */
#pragma once

#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

namespace engine {

// Linear RGBA colour, components 0..1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    // Compares the floats exactly, so a computed colour may differ from a literal that looks the
    // same.
    bool operator==(const Color&) const = default;

    // Blends alpha like the other components. `t` is not clamped: red from 0.2 to 0.6 gives 0.3 at
    // 0.25, but 0.8 at 1.5.
    static Color Lerp(Color from, Color to, float t)
    {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Written as [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <> struct Serializer<Color>
{
    static void Read(const Json& value, Color& field, ReadContext& context);
    static void Copy(const Color& source, Color& destination, const CopyContext&) { destination = source; }
};

} // namespace engine
