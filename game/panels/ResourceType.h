#pragma once

#include "engine/core/Reflection.h"

#include <string>

namespace Enums {

// The saved resource counters. Only Money changes in play.
enum class ResourceType
{
    Money = 0,
    Resource2 = 1,
    Resource3 = 2
};

// The type's name, which is also the key of its saved value.
std::string ResourceTypeName(ResourceType type);

} // namespace Enums

template <> struct engine::EnumNames<Enums::ResourceType>
{
    static constexpr std::pair<const char*, Enums::ResourceType> names[] = {
        {"Money", Enums::ResourceType::Money},
        {"Resource2", Enums::ResourceType::Resource2},
        {"Resource3", Enums::ResourceType::Resource3}};
};
