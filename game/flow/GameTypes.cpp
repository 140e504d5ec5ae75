/*
 * Ties component classes to the names the engine's registry holds them under. RegisterGameTypes
 * first lets the services, widgets, units, panels, content and maker modules add their own types,
 * then registers the flow and window classes itself.
 */
#include "game/flow/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/ContentTypes.h"
#include "game/flow/GameWindow.h"
#include "game/flow/ShopCell.h"
#include "game/flow/ShopPanel.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/Loader.h"
#include "game/flow/LosingWindow.h"
#include "game/flow/MainController.h"
#include "game/flow/SceneBasedLevelManager.h"
#include "game/flow/SceneUI.h"
#include "game/flow/TemplateLevelHolder.h"
#include "game/flow/TemplateLevelManager.h"
#include "game/flow/VictoryWindow.h"
#include "game/maker/MakerTypes.h"
#include "game/panels/PanelsTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/units/UnitsTypes.h"
#include "game/widgets/WidgetsTypes.h"

namespace game {

void RegisterGameTypes()
{
    // Nothing here guards against a second call, which repeats every registration below; a repeat
    // is harmless only as long as the registry and the module functions accept it.
    RegisterServicesTypes();
    RegisterWidgetsTypes();
    RegisterUnitsTypes();
    RegisterPanelsTypes();
    RegisterContentTypes();
    RegisterMakerTypes();
    auto& registry = engine::ComponentRegistry::Instance();
    // The name is a literal of its own, without the namespace, and does not follow a renamed
    // class. Data that refers to a component by this name depends on the string staying the same.
    registry.Register<Infrastructure::Loader>("Loader");
    registry.Register<Infrastructure::MainController>("MainController");
    registry.Register<Infrastructure::Level>("Level");
    registry.Register<Infrastructure::LevelManagerController>("LevelManagerController");
    registry.Register<Infrastructure::TemplateLevelManager>("TemplateLevelManager");
    registry.Register<Infrastructure::SceneBasedLevelManager>("SceneBasedLevelManager");
    registry.Register<Infrastructure::TemplateLevelHolder>("TemplateLevelHolder");
    // A new window or flow component needs its own line here and its header included above, since
    // the class is passed as a template argument.
    registry.Register<UI::SceneUI>("SceneUI");
    registry.Register<UI::GameWindow>("GameWindow");
    registry.Register<UI::ShopPanel>("ShopPanel");
    registry.Register<UI::ShopCell>("ShopCell");
    registry.Register<UI::VictoryWindow>("VictoryWindow");
    registry.Register<UI::LosingWindow>("LosingWindow");
}

} // namespace game
