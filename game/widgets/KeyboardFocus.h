#pragma once

#include "engine/ui/FocusScope.h"

namespace UI {

class MyButton;

// Makes `root` a scope of the keyboard focus (arrows move between its buttons, Enter presses), starting on `first`
// when given. A modal scope also takes left and right from steering while it is open; the game's panels and result
// windows are modal, a button beside a waiting run is not.
engine::FocusScope& AddFocusScope(engine::GameObject& root, MyButton* first = nullptr, bool modal = true);

} // namespace UI
