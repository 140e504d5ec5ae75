/*
 * Registers the enemy record's fields with the engine's reflection under string keys, which must
 * stay in step with the names used in saved level data.
 */
#include "game/units/EnemyUnitData.h"

#include "game/units/Bubble.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/PlayerUnit.h"

namespace Unit {

void EnemyUnitData::Reflect(engine::Fields<EnemyUnitData>& f)
{
    f.Field("DeathPushForce", &EnemyUnitData::DeathPushForce)
        .Field("EnemyRagdoll", &EnemyUnitData::EnemyRagdoll)
        .Field("BodyCollider", &EnemyUnitData::BodyCollider)
        .Field("Bubble", &EnemyUnitData::Bubble)
        .Field("PlayerUnit", &EnemyUnitData::PlayerUnit);
}

} // namespace Unit
