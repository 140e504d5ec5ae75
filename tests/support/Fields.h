#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <stdexcept>

namespace testing_support {

// Writes reflected fields of a live component as an asset would set them, e.g. {"_speed": 2}: for a tuning value a
// test needs that the component keeps private.
inline void SetFields(engine::Component& component, const engine::Json& fields)
{
    const engine::TypeInfo* type = engine::ComponentRegistry::Instance().Of(component);
    if (!type)
        throw std::logic_error("the component's type is not registered");
    engine::ReadContext context("test fields");
    type->ReadFields(component, fields, context);
}

} // namespace testing_support
