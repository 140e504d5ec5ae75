#pragma once

namespace game {

// Registers every component type of game/services with the ComponentRegistry. Idempotent.
void RegisterServicesTypes();

} // namespace game
