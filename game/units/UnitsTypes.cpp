#include "game/units/UnitsTypes.h"

#include "engine/core/Reflection.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossAnimator.h"
#include "game/units/BossSpine.h"
#include "game/units/Bubble.h"
#include "game/units/PlayerAnimator.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/PowerAnimator.h"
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
    registry.Register<Animators::BossAnimator>("BossAnimator");
    registry.Register<Animators::PowerAnimator>("PowerAnimator");
    registry.Register<Unit::Bubble>("Bubble");
    registry.Register<Unit::BossSpine>("BossSpine");
}

} // namespace game
