/*
 * Builds the label from the zone's factor once, on Awake, so a factor changed later is not shown.
 */
#include "game/content/NumberTextMultiplayer.h"

#include "game/content/MoneyMultiplayer.h"

#include <fmt/format.h>

namespace Gameplay {

std::string NumberTextMultiplayer::FactorText(float factor)
{
    return fmt::format("X{0}", factor);
}

void NumberTextMultiplayer::Awake()
{
    _tmpText.Reset(GetComponent<engine::Label>());
    _tmpText->SetText(FactorText(_multiplayer->MultiplyValue()));
}

} // namespace Gameplay
