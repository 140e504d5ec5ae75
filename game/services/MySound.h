#pragma once

#include "game/services/MySoundTypes.h"

#include <string>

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
    // The multiplier zone just entered, by its factor. Dropped while the sound switch is off.
    static void PlayZoneTick(float factor);
    // The beat under the tapping contest, from its start to its end; silent while the switch is off.
    static void StartContestBeat();
    static void StopContestBeat();
    // A music loop by its file stem; it plays on, silent, while the music switch is off.
    static void PlayMusic(const std::string& track);
};

} // namespace Infrastructure
