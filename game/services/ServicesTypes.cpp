#include "game/services/ServicesTypes.h"

#include "engine/core/Reflection.h"
#include "game/services/CollisionChecker.h"
#include "game/services/PersistAcrossScenes.h"
#include "game/services/VFXPool.h"
#include "game/services/VibrationHandler.h"

namespace game {

void RegisterServicesTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Common::CollisionChecker>("CollisionChecker");
    registry.Register<Common::VFXPool>("VFXPool");
    registry.Register<Common::PersistAcrossScenes>("PersistAcrossScenes");
    registry.Register<Infrastructure::VibrationHandler>("VibrationHandler");
}

} // namespace game
