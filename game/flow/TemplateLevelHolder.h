#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Infrastructure {

// Marks the scene object under which, and at whose position, level templates are built.
class TemplateLevelHolder : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<TemplateLevelHolder>&) {}
};

} // namespace Infrastructure
