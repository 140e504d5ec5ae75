/*
 * Ties the service components' names to their C++ types in the engine's shared component registry.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/Reflection.h"
#include "game/services/CollisionChecker.h"
#include "game/services/PersistAcrossScenes.h"
#include "game/services/Scaling.h"
#include "game/services/SoundHandler.h"
#include "game/services/TransformRotator.h"
#include "game/services/TransformSwing.h"
#include "game/services/VFXPool.h"
#include "game/services/VibrationHandler.h"

namespace game {

void RegisterServicesTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    // An unregistered component type is not carried over when an object is copied, the case in
    // which PoolMono::CreateObject throws. The names leave out the namespace, so Common::Scaling
    // is plain "Scaling".
    registry.Register<Common::CollisionChecker>("CollisionChecker");
    registry.Register<Common::VFXPool>("VFXPool");
    registry.Register<Common::PersistAcrossScenes>("PersistAcrossScenes");
    registry.Register<Infrastructure::VibrationHandler>("VibrationHandler");
    registry.Register<Infrastructure::SoundHandler>("SoundHandler");
    registry.Register<Common::TransformRotator>("TransformRotator");
    registry.Register<Common::TransformSwing>("TransformSwing");
    registry.Register<Common::Scaling>("Scaling");
}

} // namespace game
