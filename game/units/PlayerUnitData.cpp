/*
 * Lists the tuning fields by name for reflection; FinishPoint is left out because it is supplied
 * during play.
 */
#include "game/units/PlayerUnitData.h"

#include "game/units/IPlayerAura.h"

namespace Unit {

void PlayerUnitData::Reflect(engine::Fields<PlayerUnitData>& f)
{
    f.Field("SideBorders", &PlayerUnitData::SideBorders)
        .Field("SideSpeed", &PlayerUnitData::SideSpeed)
        .Field("SwipeSensitivity", &PlayerUnitData::SwipeSensitivity)
        .Field("Saws", &PlayerUnitData::Saws)
        .Field("Aura", &PlayerUnitData::Aura);
}

} // namespace Unit
