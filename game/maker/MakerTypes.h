#pragma once

namespace game {

// Registers every component type of game/maker with the ComponentRegistry. Idempotent.
void RegisterMakerTypes();

} // namespace game
