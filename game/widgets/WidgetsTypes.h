#pragma once

namespace game {

// Registers the shared interface components (buttons, tap-to-play, group fades, windows).
void RegisterWidgetsTypes();

} // namespace game
