#include "game/flow/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/flow/Loader.h"

namespace game {

void RegisterGameTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Infrastructure::Loader>("Loader");
}

} // namespace game
