#pragma once

#include "game/widgets/ActionToPlay.h"

namespace Gameplay {

// The level's game window as the story scenes drive it: hidden during an opening, shown again for the run. The
// game window of the level flow implements it; scripts find it in the loaded scenes.
class IGameWindow
{
public:
    virtual ~IGameWindow() = default;
    // Shows (value true) or hides; a negative delay or duration means the window's own value.
    virtual void Enable(bool value, float delay, float duration) = 0;
    // The tap-to-play prompt: its OnComplete is the player's first tap, which also starts the level.
    virtual UI::ActionToPlay& GetActionToPlay() const = 0;
};

} // namespace Gameplay
