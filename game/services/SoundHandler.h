#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/services/MySoundTypes.h"
#include "game/services/SerializedDictionary.h"

#include <string>

namespace Infrastructure {

// Turns the game's sound types into the engine's sound files and owns the run loop. One handler serves the whole
// run; while enabled it keeps the engine's mute in step with the sound switch.
class SoundHandler : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SoundHandler>& fields)
    {
        fields.Field("_soundNames", &SoundHandler::_soundNames)
            .Field("_volume", &SoundHandler::_volume)
            .Field("_runLoopName", &SoundHandler::_runLoopName)
            .Field("_runLoopVolume", &SoundHandler::_runLoopVolume);
    }

    // The recorded handler; else the first one in the loaded scenes; else a new "[Sound Handler]" object that
    // survives scene loads.
    static SoundHandler& Instance();

    void PlaySound(MySoundTypes soundType);
    void StartRunLoop();
    void StopRunLoop();
    bool IsRunLoopPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::Ref<SoundHandler> _instance;
    // Type value to the name of a file under sounds/.
    Common::SerializedDictionary<int, std::string> _soundNames = {
        {0, "coin"}, {1, "item"}, {2, "punch"}, {3, "saw"}, {4, "ragdoll"}, {5, "tap"}, {6, "win"}, {7, "lose"},
    };
    float _volume = 0.8f;
    std::string _runLoopName = "run";
    // The loop sits under the effects.
    float _runLoopVolume = 0.35f;
    engine::Audio::SoundId _runLoop = 0;
};

} // namespace Infrastructure
