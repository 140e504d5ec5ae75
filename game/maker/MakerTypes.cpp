#include "game/maker/MakerTypes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterMakerTypes()
{
    [[maybe_unused]] auto& registry = engine::ComponentRegistry::Instance();
}

} // namespace game
