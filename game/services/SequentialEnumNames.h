#pragma once

#include "engine/core/Reflection.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Infrastructure {

// The names of an enum whose values run 0, 1, 2, ... in the order the names are listed, for engine::EnumNames.
template <class E, size_t N>
constexpr std::array<std::pair<const char*, E>, N> SequentialEnumNames(const char* const (&names)[N])
{
    std::array<std::pair<const char*, E>, N> result{};
    for (size_t i = 0; i < N; ++i)
        result[i] = {names[i], static_cast<E>(i)};
    return result;
}

} // namespace Infrastructure
