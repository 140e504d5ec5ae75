#include "game/content/ContentTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/BaseFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/TapBar.h"
#include "game/content/TapBarView.h"

namespace game {

void RegisterContentTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Gameplay::CameraController>("CameraController");
    registry.Register<Gameplay::BaseFinisher>("BaseFinisher");
    registry.Register<Gameplay::TapBar>("TapBar");
    registry.Register<Gameplay::TapBarView>("TapBarView");
}

} // namespace game
