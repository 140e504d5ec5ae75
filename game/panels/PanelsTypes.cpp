#include "game/panels/PanelsTypes.h"

#include "engine/core/Reflection.h"
#include "game/panels/ResourceData.h"
#include "game/panels/ResourceView.h"
#include "game/panels/ResourceViewElement.h"
#include "game/panels/EnemyPowerView.h"
#include "game/panels/PopupInformation.h"
#include "game/panels/PopupView.h"
#include "game/panels/PowerView.h"
#include "game/panels/WorldSpaceCanvas.h"
#include "game/panels/SoundButton.h"
#include "game/panels/HandUI.h"

namespace game {

void RegisterPanelsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<UI::ResourceData>("ResourceData");
    registry.Register<UI::ResourceViewElement>("ResourceViewElement");
    registry.Register<UI::ResourceView>("ResourceView");
    registry.Register<UI::PowerView>("PowerView");
    registry.Register<UI::EnemyPowerView>("EnemyPowerView");
    registry.Register<UI::PopupView>("PopupView");
    registry.Register<UI::PopupInformation>("PopupInformation");
    registry.Register<UI::WorldSpaceCanvas>("WorldSpaceCanvas");
    registry.Register<UI::HandUI>("HandUI");
    registry.Register<UI::SoundButton>("SoundButton");
}

} // namespace game
