#pragma once

namespace game {

// Registers every component type of game/panels with the ComponentRegistry. Idempotent.
void RegisterPanelsTypes();

} // namespace game
