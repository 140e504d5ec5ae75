/*
 * Registers the panel components with the engine's shared ComponentRegistry, pairing each class
 * with a string name. The names match the class names without their namespace.
 */
#include "game/panels/PanelsTypes.h"

#include "engine/core/Reflection.h"
#include "game/panels/DevLoadLevelButton.h"
#include "game/panels/DevPanelButton.h"
#include "game/panels/DevPanelWindow.h"
#include "game/panels/EnemyPowerView.h"
#include "game/panels/FpsCounter.h"
#include "game/panels/FpsCounterDevOption.h"
#include "game/panels/HandUI.h"
#include "game/panels/SwipeHint.h"
#include "game/panels/HideAllUIButton.h"
#include "game/panels/HideSettingsButton.h"
#include "game/panels/LevelDropDownList.h"
#include "game/panels/LoadLevelDevOption.h"
#include "game/panels/PopupInformation.h"
#include "game/panels/PopupView.h"
#include "game/panels/PowerView.h"
#include "game/panels/ResourceData.h"
#include "game/panels/ResourceView.h"
#include "game/panels/ResourceViewElement.h"
#include "game/panels/SettingsExpandButton.h"
#include "game/panels/MusicButton.h"
#include "game/panels/SoundButton.h"
#include "game/panels/VibroButton.h"
#include "game/panels/WorldSpaceCanvas.h"

namespace game {

void RegisterPanelsTypes()
{
    // Each name is a plain string that the compiler does not compare with the class, so renaming a
    // class leaves its registered name as it was. A new panel component needs its header included
    // above and a line of its own here.
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<UI::ResourceData>("ResourceData");
    registry.Register<UI::ResourceViewElement>("ResourceViewElement");
    registry.Register<UI::ResourceView>("ResourceView");
    registry.Register<UI::PowerView>("PowerView");
    // Registered in its own right although it derives from PowerView: its Reflect takes over the
    // base's fields and adds _comparisonSign.
    registry.Register<UI::EnemyPowerView>("EnemyPowerView");
    registry.Register<UI::PopupView>("PopupView");
    registry.Register<UI::PopupInformation>("PopupInformation");
    registry.Register<UI::WorldSpaceCanvas>("WorldSpaceCanvas");
    registry.Register<UI::HandUI>("HandUI");
    registry.Register<UI::SwipeHint>("SwipeHint");
    registry.Register<UI::HideSettingsButton>("HideSettingsButton");
    registry.Register<UI::SettingsExpandButton>("SettingsExpandButton");
    registry.Register<UI::VibroButton>("VibroButton");
    registry.Register<UI::DevLoadLevelButton>("DevLoadLevelButton");
    registry.Register<UI::DevPanelButton>("DevPanelButton");
    registry.Register<UI::DevPanelWindow>("DevPanelWindow");
    registry.Register<UI::FpsCounter>("FpsCounter");
    registry.Register<UI::FpsCounterDevOption>("FpsCounterDevOption");
    registry.Register<UI::HideAllUIButton>("HideAllUIButton");
    registry.Register<UI::LevelDropDownList>("LevelDropDownList");
    // Its base DevOption has no entry in this list; the base's _needToHideDevPanel field reaches
    // this type through Base<DevOption>() in Reflect.
    registry.Register<UI::LoadLevelDevOption>("LoadLevelDevOption");
    registry.Register<UI::SoundButton>("SoundButton");
    registry.Register<UI::MusicButton>("MusicButton");
}

} // namespace game
