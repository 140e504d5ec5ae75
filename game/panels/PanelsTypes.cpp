#include "game/panels/PanelsTypes.h"

#include "engine/core/Reflection.h"
#include "game/panels/HandUI.h"

namespace game {

void RegisterPanelsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<UI::HandUI>("HandUI");
}

} // namespace game
