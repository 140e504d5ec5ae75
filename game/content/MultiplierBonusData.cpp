/*
 * Ties a range to its panel, which does the actual neighbour adjustment; without a panel,
 * Recalculate does nothing.
 */
#include "game/content/MultiplierBonusData.h"

#include "game/content/MultiplierBonusPanel.h"

namespace Gameplay {

void MultiplierBonusData::Init(MultiplierBonusPanel& panel)
{
    _multiplierBonusPanel.Reset(&panel);
    _globalRange = panel.MoveRangePointer();
}

void MultiplierBonusData::Recalculate()
{
    if (MultiplierBonusPanel* panel = _multiplierBonusPanel.Get())
        panel->RecalculateRanges(*this);
}

} // namespace Gameplay
