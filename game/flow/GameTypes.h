#pragma once

namespace game {

// Registers every game component type with the engine's ComponentRegistry. Idempotent.
void RegisterGameTypes();

} // namespace game
