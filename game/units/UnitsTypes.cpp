/*
 * Enters the unit component types in the shared component registry, each under a text name.
 */
#include "game/units/UnitsTypes.h"

#include "engine/core/Reflection.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/AttackTrigger.h"
#include "game/units/BossAnimator.h"
#include "game/units/BossSpine.h"
#include "game/units/BossUnit.h"
#include "game/units/BossVFX.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyAnimator.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerAnimator.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/PowerAnimator.h"
#include "game/units/SwipeController.h"
#include "game/units/VisionTrigger.h"

namespace game {

void RegisterUnitsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    // The string is written by hand and not derived from the type, so renaming a class leaves its
    // registered name as it was.
    registry.Register<Unit::Power>("Power");
    registry.Register<Unit::PlayerUnit>("PlayerUnit");
    registry.Register<Unit::SwipeController>("SwipeController");
    // The namespace is not part of the name, so the classes of Unit and Animators share one set of
    // names.
    registry.Register<Animators::PlayerAnimator>("PlayerAnimator");
    registry.Register<Animators::AnimationEventHandler>("AnimationEventHandler");
    registry.Register<Unit::EnemyUnit>("EnemyUnit");
    registry.Register<Unit::VisionTrigger>("VisionTrigger");
    registry.Register<Unit::AttackTrigger>("AttackTrigger");
    registry.Register<Unit::EnemyRagdoll>("EnemyRagdoll");
    registry.Register<Unit::Bubble>("Bubble");
    registry.Register<Animators::EnemyAnimator>("EnemyAnimator");
    registry.Register<Animators::BossAnimator>("BossAnimator");
    registry.Register<Animators::PowerAnimator>("PowerAnimator");
    registry.Register<Unit::BossSpine>("BossSpine");
    registry.Register<Unit::BossUnit>("BossUnit");
    // Behaviours such as PlayerDeathBehavior have no entry, because the behaviour machine creates
    // them itself, and PlayerUnitData has none because it is a plain member of PlayerUnit.
    registry.Register<Unit::BossVFX>("BossVFX");
}

} // namespace game
