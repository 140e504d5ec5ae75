#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Unit {

// Marks the spine body of the boss's ragdoll, so trigger zones can tell the flying boss from anything else.
class BossSpine : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BossSpine>&) {}
};

} // namespace Unit
