#pragma once

namespace game {

// Registers the level content component types (camera controller, finishers, player and scene effects). Idempotent.
void RegisterContentTypes();

} // namespace game
