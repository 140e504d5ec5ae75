#pragma once

namespace game {

// Registers the level content component types (camera controller, finishers). Idempotent.
void RegisterContentTypes();

} // namespace game
