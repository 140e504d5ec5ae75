#include "game/panels/PanelsTypes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterPanelsTypes()
{
    [[maybe_unused]] auto& registry = engine::ComponentRegistry::Instance();
}

} // namespace game
