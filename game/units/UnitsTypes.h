#pragma once

namespace game {

// Registers the unit component types (units, power, swipe reader, animation drivers and relay). Idempotent.
void RegisterUnitsTypes();

} // namespace game
