#include "game/panels/PanelsTypes.h"

#include "engine/core/Reflection.h"
#include "game/panels/ResourceData.h"
#include "game/panels/ResourceView.h"
#include "game/panels/ResourceViewElement.h"

namespace game {

void RegisterPanelsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<UI::ResourceData>("ResourceData");
    registry.Register<UI::ResourceViewElement>("ResourceViewElement");
    registry.Register<UI::ResourceView>("ResourceView");
}

} // namespace game
