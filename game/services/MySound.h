#pragma once

#include "game/services/MySoundTypes.h"

namespace Infrastructure {

// Plays the game's sound effects and the quiet loop under the run, through the one SoundHandler.
class MySound
{
public:
    MySound() = delete;

    // Dropped while the player's sound switch is off.
    static void Play(MySoundTypes soundType);
    // Starts the run loop unless it is already playing; it keeps going, silent, while the switch is off.
    static void StartRunLoop();
    static void StopRunLoop();
};

} // namespace Infrastructure
