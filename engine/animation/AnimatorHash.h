#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The id of a parameter or state name (32-bit FNV-1a): the same on every run and machine.
constexpr int AnimatorHash(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace engine
