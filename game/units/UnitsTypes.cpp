#include "game/units/UnitsTypes.h"

#include "engine/core/Reflection.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/PlayerAnimator.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/SwipeController.h"

namespace game {

void RegisterUnitsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Unit::Power>("Power");
    registry.Register<Unit::PlayerUnit>("PlayerUnit");
    registry.Register<Unit::SwipeController>("SwipeController");
    registry.Register<Animators::PlayerAnimator>("PlayerAnimator");
    registry.Register<Animators::AnimationEventHandler>("AnimationEventHandler");
}

} // namespace game
